/*
 * Waits for the root to hand over a signed-in main unit, then asks it for its default content.
 * That opens home only if no tab is open yet.
 */
#include "features/household/openroot/OpenRootWorkflow.h"

#include "features/household/main/MainContracts.h"

namespace pelmora {

Task<void> OpenRootWorkflow::execute(std::shared_ptr<RootActionableItem> rootActionableItem) {
  auto signedIn = rootActionableItem->waitForLogin();
  std::shared_ptr<MainActionableItem> main = co_await std::move(signedIn);
  auto showDefault = main->showDefault();
  co_await std::move(showDefault);
}

}  // namespace pelmora
