#pragma once

#include "platform/async/Task.h"

#include <functional>
#include <string>

namespace pelmora {

// The save or delete of a form, one at a time: a second click while a request runs is ignored, so
// a double click never creates a record twice. A refused request is told to the form with its
// reason; the form stays open with what was typed.
class SingleRequest {
 public:
  using Refused = std::function<void(const std::string& reason)>;

  // What a refusal says when its failure carries no text of its own.
  static constexpr const char* kRefusedText = "Couldn't send that. Please try again.";

  // False while an earlier request runs; otherwise marks one as running.
  bool begin();
  bool running() const { return running_; }
  // Forgets a running request, whose task the owner's deactivation has cancelled.
  void reset() { running_ = false; }
  // Awaits `request`, then calls `onSuccess` when it succeeded or `onRefused` with the failure's
  // text when it failed. Ends the running request either way; a cancellation passes through
  // untouched.
  Task<void> run(Task<void> request, std::function<void()> onSuccess, Refused onRefused);

 private:
  bool running_ = false;
};

}  // namespace pelmora
