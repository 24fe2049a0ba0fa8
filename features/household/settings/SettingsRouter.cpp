/*
 * Attaches and detaches the household and places child units through two ChildRoute holders. Each
 * routeTo call receives a lambda that builds the child with this unit's interactor as its
 * listener, and a lambda that shows the child's view. Each routeAway call receives a lambda that
 * hides that view again.
 */
#include "features/household/settings/SettingsRouter.h"

namespace pelmora {

SettingsRouter::SettingsRouter(std::shared_ptr<SettingsInteractable> interactor,
                               std::shared_ptr<SettingsViewControllable> view,
                               std::shared_ptr<HouseholdBuildable> householdBuilder,
                               std::shared_ptr<ManagePlacesBuildable> managePlacesBuilder)
    : ViewableRouter(std::move(interactor), std::move(view)),
      householdBuilder_(std::move(householdBuilder)),
      managePlacesBuilder_(std::move(managePlacesBuilder)) {}

void SettingsRouter::routeToHousehold() {
  // interactor() is handed to the builder as the child's listener, so the household child's
  // reports reach this unit's interactor.
  household_.routeTo(
      *this, [this] { return householdBuilder_->build(interactor()); },
      [this](HouseholdRouting& child) { viewController()->showHousehold(child.householdViewControllable()); });
}

void SettingsRouter::routeAwayFromHousehold() {
  // Only the hide step is supplied here; detaching the child is left to ChildRoute.
  household_.routeAway(*this, [this] { viewController()->hideHousehold(); });
}

void SettingsRouter::routeToPlaces() {
  // Same pattern as routeToHousehold, applied to the places child with its own view controller.
  places_.routeTo(
      *this, [this] { return managePlacesBuilder_->build(interactor()); },
      [this](ManagePlacesRouting& child) { viewController()->showPlaces(child.managePlacesViewControllable()); });
}

void SettingsRouter::routeAwayFromPlaces() {
  places_.routeAway(*this, [this] { viewController()->hidePlaces(); });
}

}  // namespace pelmora
