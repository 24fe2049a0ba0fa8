/*
 * Moves the home page between its three child units (sample detail, location map, settings) and
 * sends the system settings request straight to the view. Each child has its own ChildRoute slot.
 * routeTo is given this router, a lambda that builds the child with the home interactor as its
 * listener, and a lambda that puts the built child's view on screen. routeAway is given the lambda
 * that takes that view off again.
 */
#include "features/household/home/HomeRouter.h"

namespace pelmora {

HomeRouter::HomeRouter(std::shared_ptr<HomeInteractable> interactor, std::shared_ptr<HomeViewControllable> view,
                       std::shared_ptr<SampleDetailBuildable> sampleDetailBuilder,
                       std::shared_ptr<LocationMapBuildable> locationMapBuilder,
                       std::shared_ptr<SettingsBuildable> settingsBuilder)
    : ViewableRouter(std::move(interactor), std::move(view)),
      sampleDetailBuilder_(std::move(sampleDetailBuilder)),
      locationMapBuilder_(std::move(locationMapBuilder)),
      settingsBuilder_(std::move(settingsBuilder)) {}

void HomeRouter::routeToDetail() {
  // The builder receives interactor(), so the detail child's events come back to the home
  // interactor; the show lambda takes the built child, so it can only place a view that this build
  // produced.
  detail_.routeTo(
      *this, [this] { return sampleDetailBuilder_->build(interactor()); },
      [this](SampleDetailRouting& child) { viewController()->showDetail(child.sampleDetailViewControllable()); });
}

void HomeRouter::routeAwayFromDetail() {
  // Only the view's hideDetail call is supplied here; building and showing belong to
  // routeToDetail.
  detail_.routeAway(*this, [this] { viewController()->hideDetail(); });
}

void HomeRouter::routeToLocationMap() {
  locationMap_.routeTo(
      *this, [this] { return locationMapBuilder_->build(interactor()); },
      [this](LocationMapRouting& child) { viewController()->showLocationMap(child.locationMapViewControllable()); });
}

void HomeRouter::routeAwayFromLocationMap() {
  locationMap_.routeAway(*this, [this] { viewController()->hideLocationMap(); });
}

void HomeRouter::routeToSettings() {
  settings_.routeTo(
      *this, [this] { return settingsBuilder_->build(interactor()); },
      [this](SettingsRouting& child) { viewController()->showSettings(child.settingsViewControllable()); });
}

void HomeRouter::routeAwayFromSettings() {
  settings_.routeAway(*this, [this] { viewController()->hideSettings(); });
}

// No child unit is built or tracked here, which is why this route has no matching route-away
// method.
void HomeRouter::routeToSystemSettings() { viewController()->openSystemSettings(); }

}  // namespace pelmora
