#pragma once

#include "platform/async/Executor.h"

namespace pelmora {

// The event queue of the main thread: the desktop event loop in the program, a manual queue in tests.
class MainQueue {
 public:
  virtual ~MainQueue() = default;
  // Thread-safe; the work runs later on the main thread.
  virtual void post(Work work) = 0;
};

}  // namespace pelmora
