#pragma once

#include "platform/async/Executor.h"
#include "platform/async/MainQueue.h"

namespace pelmora {

// The main-thread executor in its immediate form.
//
// - Off the main thread, work is posted to the main queue.
// - On the main thread at depth 0 (plain code: an event handler, a test body), work runs in place
//   at depth 1, followed by every piece of work that was enqueued while it ran.
// - On the main thread at depth > 0 (inside such a step), work is appended to that step's queue
//   and runs as soon as the current step suspends or returns.
//
// So a task launched from plain main-thread code runs in place until its first suspension, and
// work started from inside a running task never re-enters it.
class MainExecutor final : public Executor {
 public:
  static MainExecutor& immediate();

  // Installs the main queue and makes the calling thread the main thread. The queue must outlive
  // its use; installing nullptr restores a private fallback queue that nothing drains.
  static void install(MainQueue* queue);
  static bool isMainThread();
  static int depth();

  void dispatch(Work work) override;
  void post(Work work) override;
  bool isCurrent() const override { return isMainThread(); }

 private:
  MainExecutor() = default;
  static void runStep(Work& work);
};

}  // namespace pelmora
