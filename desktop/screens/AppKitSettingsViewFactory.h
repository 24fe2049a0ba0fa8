#pragma once

#include "features/household/settings/SettingsContracts.h"

namespace pelmora {

// The account page's factory. The page and its household and places pages are still to come:
// until then the page's holder shows an empty panel and its child factories give nothing (the
// empty page never opens a child).
class AppKitSettingsViewFactory : public SettingsViewFactory {
 public:
  std::shared_ptr<SettingsView> create() override;
  std::shared_ptr<HouseholdViewFactory> householdViewFactory() override;
  std::shared_ptr<ManagePlacesViewFactory> managePlacesViewFactory() override;
};

}  // namespace pelmora
