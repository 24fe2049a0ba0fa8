#pragma once

#include "features/household/settings/SettingsContracts.h"

namespace pelmora {

// The account page's factory and those of its household and places pages: a new holder per create().
class AppKitSettingsViewFactory : public SettingsViewFactory {
 public:
  std::shared_ptr<SettingsView> create() override;
  std::shared_ptr<HouseholdViewFactory> householdViewFactory() override;
  std::shared_ptr<ManagePlacesViewFactory> managePlacesViewFactory() override;
};

}  // namespace pelmora
