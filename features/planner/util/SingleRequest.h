#pragma once

#include "platform/async/Task.h"

#include <functional>

namespace pelmora {

// The save or delete of a form, one at a time: a second click while a request runs is ignored, so
// a double click never creates a record twice. A refused request is dropped without a word, since
// the forms have no error state and stay open as they were.
class SingleRequest {
 public:
  // False while an earlier request runs; otherwise marks one as running.
  bool begin();
  bool running() const { return running_; }
  // Forgets a running request, whose task the owner's deactivation has cancelled.
  void reset() { running_ = false; }
  // Awaits `request`, then calls `onSuccess` when it succeeded. Ends the running request either
  // way; a cancellation passes through untouched.
  Task<void> run(Task<void> request, std::function<void()> onSuccess);

 private:
  bool running_ = false;
};

}  // namespace pelmora
