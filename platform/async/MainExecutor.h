#pragma once

#include "platform/async/Executor.h"
#include "platform/async/MainQueue.h"

#include <cassert>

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
//
// Work taken from the main queue always runs as a turn of its own, at any depth: a nested event
// loop that pumps the queue inside a step runs what was posted (results from other threads
// included) instead of holding it until the outer step ends. The outer step's queue waits for it.
// A step that throws leaves the work it enqueued to later turns of the main queue, never to an
// unrelated later step.
class MainExecutor final : public Executor {
 public:
  static MainExecutor& immediate();

  // Installs the main queue and makes the calling thread the main thread. The queue must outlive
  // its use; installing nullptr restores a private fallback queue that nothing drains.
  static void install(MainQueue* queue);
  static bool isMainThread();
  // True on the main thread, and on any thread while none is installed yet.
  static bool mayRunMainThreadCode();
  static int depth();

  void dispatch(Work work) override;
  void post(Work work) override;
  bool isCurrent() const override { return isMainThread(); }

 private:
  MainExecutor() = default;
  static void runTurn(Work& work);
};

// Debug builds stop where code that belongs to the main thread (units, routers, in-place steps)
// runs on another one.
inline void assertMainThread() { assert(MainExecutor::mayRunMainThreadCode() && "must run on the main thread"); }

}  // namespace pelmora
