#pragma once

#include "platform/async/CancellationError.h"
#include "platform/async/Deferred.h"
#include "platform/async/Job.h"
#include "platform/async/StateStream.h"
#include "platform/async/SupervisorScope.h"
#include "platform/async/Task.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace pelmora {

inline constexpr const char* kDeactivatedMessage = "awaitWhileActive: RIB deactivated";

namespace detail {

Task<void> awaitState(StateView<bool> state, bool wanted);

Task<void> cancelWhenInactive(StateView<bool> active, Job block);

// Runs `block` in a scope of its own that the caller's cancellation reaches; a watcher cancels it
// once the state turns false. The caller gets what the block gave: its value, its failure, or the
// cancellation that ended it.
template <class R>
Task<R> whileActive(StateView<bool> active, std::function<Task<R>()> block) {
  co_await ensureActive();
  TaskContext context = co_await currentContext();
  auto scope = std::make_shared<SupervisorScope>(*context.executor);
  JobState::HandlerId link = context.job ? context.job->onCancel([scope] { scope->cancel(); }) : 0;
  Deferred<R> result = scope->async(block());
  Job watcher = scope->launch(cancelWhenInactive(std::move(active), result.job()));
  using Slot = std::conditional_t<std::is_void_v<R>, bool, R>;
  std::optional<Slot> value;
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<R>) {
      co_await result;
      value.emplace(true);
    } else {
      value.emplace(co_await result);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  watcher.cancel();
  if (context.job && link) context.job->removeCancelHandler(link);
  scope->cancel();
  if (failure) std::rethrow_exception(failure);
  if constexpr (!std::is_void_v<R>) co_return std::move(*value);
}

}  // namespace detail

// Returns once the interactable is active (at once when it already is).
inline Task<void> awaitActive(const InteractorScope& interactable) {
  return detail::awaitState(interactable.isActiveStream(), true);
}

// Calls `factory`, waits until the interactable it returned is active, and gives it back.
template <class F>
auto attaching(F factory) -> Task<std::invoke_result_t<F&>> {
  auto result = factory();
  auto wait = awaitActive(*result);
  co_await std::move(wait);
  co_return result;
}

// Runs `block` while the interactable stays active and fails as the block failed. When the
// interactable is deactivated first, the block is cancelled and the caller receives a
// CancellationError "awaitWhileActive: RIB deactivated".
template <class R>
Task<R> awaitWhileActive(const InteractorScope& interactable, std::function<Task<R>()> block) {
  return detail::whileActive<R>(interactable.isActiveStream(), std::move(block));
}

// Starts a router tree without a parent, and tears it down.
void mount(Routing& router);
void unmount(Routing& router);

}  // namespace pelmora
