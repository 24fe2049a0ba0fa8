#pragma once

#include "platform/async/CancellationError.h"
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

template <class R>
Task<void> runBlock(std::function<Task<R>()> block, std::shared_ptr<std::optional<R>> out) {
  auto task = block();
  out->emplace(co_await std::move(task));
}

inline Task<void> runBlock(std::function<Task<void>()> block, std::shared_ptr<std::optional<bool>> out) {
  auto task = block();
  co_await std::move(task);
  out->emplace(true);
}

Task<void> cancelWhenInactive(StateView<bool> active, Job block);

// Runs `block` in a scope of its own that the caller's cancellation reaches; a watcher cancels it
// once the state turns false.
template <class R>
Task<R> whileActive(StateView<bool> active, std::function<Task<R>()> block) {
  TaskContext context = co_await currentContext();
  auto scope = std::make_shared<SupervisorScope>(*context.executor);
  JobState::HandlerId link = context.job ? context.job->onCancel([scope] { scope->cancel(); }) : 0;
  using Slot = std::conditional_t<std::is_void_v<R>, bool, R>;
  auto out = std::make_shared<std::optional<Slot>>();
  Job blockJob = scope->launch(runBlock(std::move(block), out));
  Job watcher = scope->launch(cancelWhenInactive(active, blockJob));
  std::exception_ptr callerCancelled;
  try {
    auto join = blockJob.join();
    co_await std::move(join);
  } catch (...) {
    callerCancelled = std::current_exception();
  }
  watcher.cancel();
  if (context.job && link) context.job->removeCancelHandler(link);
  if (callerCancelled) {
    scope->cancel();
    std::rethrow_exception(callerCancelled);
  }
  if (auto failure = blockJob.failure()) std::rethrow_exception(failure);
  if (blockJob.outcome() == JobOutcome::Cancelled) throw CancellationError(blockJob.state()->cancelMessage());
  if constexpr (!std::is_void_v<R>) co_return std::move(**out);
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

// Runs `block` while the interactable stays active. When it is deactivated first, the block is
// cancelled and the caller receives a CancellationError "awaitWhileActive: RIB deactivated".
template <class R>
Task<R> awaitWhileActive(const InteractorScope& interactable, std::function<Task<R>()> block) {
  return detail::whileActive<R>(interactable.isActiveStream(), std::move(block));
}

// Starts a router tree without a parent, and tears it down.
void mount(Routing& router);
void unmount(Routing& router);

}  // namespace pelmora
