/*
 * Waits for an active state to reach a value, cancels a job once it turns false, and starts or
 * ends a router tree that has no parent.
 */
#include "ribs/ActiveHelpers.h"

namespace pelmora::detail {

Task<void> awaitState(StateView<bool> state, bool wanted) {
  auto reached = state.flow().filter([wanted](const bool& value) { return value == wanted; }).first();
  co_await std::move(reached);
}

Task<void> cancelWhenInactive(StateView<bool> active, Job block) {
  auto inactive = awaitState(std::move(active), false);
  co_await std::move(inactive);
  block.cancel(kDeactivatedMessage);
}

}  // namespace pelmora::detail

namespace pelmora {

void mount(Routing& router) {
  // Activated before loading, so the subtree binding that load starts sees true at once.
  router.interactable()->activate();
  router.load();
}

void unmount(Routing& router) { router.deinit(); }

}  // namespace pelmora
