#pragma once

#include "platform/async/Executor.h"
#include "platform/async/Job.h"
#include "platform/async/Task.h"

#include <cstddef>
#include <memory>
#include <string>

namespace pelmora {

// A scope of independent tasks on one executor. A failed task affects neither its siblings nor the
// scope; cancel() cancels every task and every later launch gives a cancelled job whose body never
// runs. Destroying the scope cancels it. Task frames are never destroyed by the scope: each frame
// ends itself after its last step, so a scope may be cancelled or dropped from inside its own task.
class SupervisorScope {
 public:
  explicit SupervisorScope(Executor& executor);
  ~SupervisorScope();
  SupervisorScope(const SupervisorScope&) = delete;
  SupervisorScope& operator=(const SupervisorScope&) = delete;

  Job launch(Task<void> task);
  void cancel(const std::string& message = {});
  bool isCancelled() const;
  Executor& executor() const;
  // Tasks launched from now on keep `owner` alive while they run.
  void setKeepAlive(std::weak_ptr<void> owner);
  std::size_t runningCount() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace pelmora
