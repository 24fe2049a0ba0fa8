#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Job.h"
#include "platform/async/SupervisorScope.h"
#include "platform/async/Task.h"

#include <exception>
#include <memory>

namespace pelmora {

// One multi-step piece of work against the root unit, run as a task in a scope.
template <class T>
class Workflow : public std::enable_shared_from_this<Workflow<T>> {
 public:
  virtual ~Workflow() = default;

  virtual Task<void> execute(T rootActionableItem) = 0;
  virtual void didComplete() {}
  // Receives a failure of execute() or didComplete() other than a cancellation.
  virtual void didReceiveError(std::exception_ptr error) { (void)error; }

  // Starts the workflow in `scope` and returns its task at once. A workflow owned by a shared_ptr
  // keeps itself alive while it runs; otherwise its owner must outlive the task.
  Job subscribe(T rootActionableItem, SupervisorScope& scope) {
    std::shared_ptr<Workflow> self = this->weak_from_this().lock();
    return scope.launch(run(this, std::move(self), std::move(rootActionableItem)));
  }

 private:
  static Task<void> run(Workflow* workflow, std::shared_ptr<Workflow> keepAlive, T rootActionableItem) {
    (void)keepAlive;
    std::exception_ptr failure;
    try {
      auto steps = workflow->execute(std::move(rootActionableItem));
      co_await std::move(steps);
      workflow->didComplete();
    } catch (const CancellationError&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) workflow->didReceiveError(failure);
  }
};

}  // namespace pelmora
