/*
 * Builds the account page's holder and the factories for its household and places pages. Each call
 * makes a new object, so asking twice returns two independent factories.
 */
#include "desktop/screens/home/AppKitSettingsViewFactory.h"

#include "desktop/screens/home/AppKitHouseholdViewFactory.h"
#include "desktop/screens/home/AppKitManagePlacesViewFactory.h"
#include "desktop/screens/home/SettingsViewHolder.h"

namespace pelmora {

std::shared_ptr<SettingsView> AppKitSettingsViewFactory::create() { return std::make_shared<SettingsViewHolder>(); }

std::shared_ptr<HouseholdViewFactory> AppKitSettingsViewFactory::householdViewFactory() {
  return std::make_shared<AppKitHouseholdViewFactory>();
}

std::shared_ptr<ManagePlacesViewFactory> AppKitSettingsViewFactory::managePlacesViewFactory() {
  return std::make_shared<AppKitManagePlacesViewFactory>();
}

}  // namespace pelmora
