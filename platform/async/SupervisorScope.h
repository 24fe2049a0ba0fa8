#pragma once

#include "platform/async/Deferred.h"
#include "platform/async/Executor.h"
#include "platform/async/Job.h"
#include "platform/async/Task.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace pelmora {

namespace detail {
// The callable and its arguments live in this frame for as long as the task they made runs, so a
// lambda's captures stay valid across every suspension.
template <class F, class... Args>
Task<void> invokeInFrame(F callable, Args... args) {
  auto task = std::invoke(callable, std::move(args)...);
  co_await std::move(task);
}

// What a callable makes when called with copies of the arguments.
template <class F, class... Args>
using ResultOf = std::invoke_result_t<std::decay_t<F>&, std::decay_t<Args>...>;

template <class F, class... Args>
concept MakesTask = std::same_as<ResultOf<F, Args...>, Task<void>>;
}  // namespace detail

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
  // Launches `callable(args...)`, which returns a Task<void>, keeping the callable (a lambda with
  // captures) and the arguments in the task's frame until the task ends.
  template <class F, class... Args>
  requires detail::MakesTask<F, Args...> Job launch(F&& callable, Args&&... args) {
    return launch(detail::invokeInFrame(std::decay_t<F>(std::forward<F>(callable)),
                                        std::decay_t<Args>(std::forward<Args>(args))...));
  }
  // Launches `task` and gives its result to whoever awaits the Deferred.
  template <class T>
  Deferred<T> async(Task<T> task) {
    auto slot = std::make_shared<detail::DeferredSlot<T>>();
    Job job = launch(detail::fillSlot<T>(std::move(task), slot));
    return Deferred<T>(std::move(job), std::move(slot));
  }

  void cancel(const std::string& message = {});
  // Suspends until every task of the scope has ended, those launched meanwhile included. A task of
  // the scope must not join its own scope: it would wait for itself.
  Task<void> join() const;
  Task<void> cancelAndJoin(const std::string& message = {});

  bool isCancelled() const;
  Executor& executor() const;
  // The steps of tasks launched from now on hold `owner` while they run on this scope's executor;
  // between steps a task holds it weakly, so a dropped owner goes away (and cancels its scope).
  void setKeepAlive(std::weak_ptr<void> owner);
  std::size_t runningCount() const;

 private:
  struct Impl;
  static Task<void> joinAll(std::shared_ptr<Impl> impl);
  std::shared_ptr<Impl> impl_;
};

}  // namespace pelmora
