#pragma once

#include <functional>

class QWidget;

namespace pelmora {

// Asks the user whether Pelmora may use location access. Linux has no system-wide permission for
// this, so the answer to this prompt is the permission.
class LocationConsentPrompt {
 public:
  using Answer = std::function<void(bool allowed)>;
  virtual ~LocationConsentPrompt() = default;
  // Returns at once; `answer` runs later, on the main thread, at most once.
  virtual void ask(Answer answer) = 0;
};

// The kit's window-modal alert over the active window, opened without a nested event loop.
class MessageBoxConsentPrompt final : public LocationConsentPrompt {
 public:
  void ask(Answer answer) override;
};

}  // namespace pelmora
