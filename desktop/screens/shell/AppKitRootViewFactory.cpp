/*
 * Makes the desktop's root view and the factories for the landing, main and join-family units,
 * each call returning a new object. Only the main factory gets the stored settings callback,
 * passed down for the home tab.
 */
#include "desktop/screens/shell/AppKitRootViewFactory.h"

#include "desktop/screens/home/AppKitHouseholdViewFactory.h"
#include "desktop/screens/signin/AppKitLandingViewFactory.h"
#include "desktop/screens/shell/AppKitMainViewFactory.h"
#include "desktop/screens/shell/RootViewHolder.h"

namespace pelmora {

std::shared_ptr<RootView> AppKitRootViewFactory::create() { return std::make_shared<RootViewHolder>(); }

std::shared_ptr<LandingViewFactory> AppKitRootViewFactory::landingViewFactory() {
  return std::make_shared<AppKitLandingViewFactory>();
}

std::shared_ptr<MainViewFactory> AppKitRootViewFactory::mainViewFactory() {
  return std::make_shared<AppKitMainViewFactory>(openLocationSettings_);
}

std::shared_ptr<JoinFamilyViewFactory> AppKitRootViewFactory::joinFamilyViewFactory() {
  return std::make_shared<AppKitJoinFamilyViewFactory>();
}

}  // namespace pelmora
