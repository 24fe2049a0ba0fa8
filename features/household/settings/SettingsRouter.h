/*
 * Declares the account page's router. It holds the two child builders and one ChildRoute per
 * child, and it exposes its view to the parent unit.
 */
#pragma once

#include "features/household/settings/SettingsContracts.h"
#include "features/support/ChildRoute.h"
#include "ribs/Router.h"

#include <memory>

namespace pelmora {

class SettingsRouter final : public ViewableRouter<SettingsInteractable, SettingsViewControllable>,
                             public SettingsRouting {
 public:
  SettingsRouter(std::shared_ptr<SettingsInteractable> interactor, std::shared_ptr<SettingsViewControllable> view,
                 std::shared_ptr<HouseholdBuildable> householdBuilder,
                 std::shared_ptr<ManagePlacesBuildable> managePlacesBuilder);

  // Lets the parent show this page's view; it returns the same controller the base router holds.
  std::shared_ptr<SettingsViewControllable> settingsViewControllable() const override { return viewController(); }

  void routeToHousehold() override;
  void routeAwayFromHousehold() override;
  void routeToPlaces() override;
  void routeAwayFromPlaces() override;

 private:
  // Used only when the household route is opened, through the lambda in routeToHousehold.
  std::shared_ptr<HouseholdBuildable> householdBuilder_;
  std::shared_ptr<ManagePlacesBuildable> managePlacesBuilder_;
  // Holds the attached household child, if any, between routeToHousehold and
  // routeAwayFromHousehold.
  ChildRoute<HouseholdRouting> household_;
  ChildRoute<ManagePlacesRouting> places_;
};

}  // namespace pelmora
