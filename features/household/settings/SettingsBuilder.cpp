/*
 * Assembles the account page. The component reads five services from its dependency once and keeps
 * the two the settings interactor needs. It also serves as the dependency of the household and
 * places children, passing on location, the API client and the child view factories that the
 * settings view factory provides. build wires view, presenter, interactor and router, and gives
 * the router both child builders.
 */
#include "features/household/settings/SettingsBuilder.h"

#include "features/household/household/HouseholdBuilder.h"
#include "features/household/places/ManagePlacesBuilder.h"
#include "features/household/settings/SettingsInteractor.h"
#include "features/household/settings/SettingsPresenter.h"
#include "features/household/settings/SettingsRouter.h"

namespace pelmora {

SettingsComponent::SettingsComponent(std::shared_ptr<SettingsDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->settingsViewFactory()),
      sessionManager_(this->dependency()->sessionManager()),
      crashDetectionService_(this->dependency()->crashDetectionService()),
      locationService_(this->dependency()->locationService()),
      authenticatedApiClient_(this->dependency()->authenticatedApiClient()) {}

std::shared_ptr<HouseholdViewFactory> SettingsComponent::householdViewFactory() const {
  return viewFactory_->householdViewFactory();
}

std::shared_ptr<ManagePlacesViewFactory> SettingsComponent::managePlacesViewFactory() const {
  return viewFactory_->managePlacesViewFactory();
}

std::shared_ptr<HouseholdBuildable> SettingsComponent::householdBuilder() {
  // shared_from_this needs the component to be owned by a shared_ptr already, which build's
  // make_shared ensures; otherwise it throws std::bad_weak_ptr.
  return std::make_shared<HouseholdBuilder>(shared_from_this());
}

std::shared_ptr<ManagePlacesBuildable> SettingsComponent::managePlacesBuilder() {
  return std::make_shared<ManagePlacesBuilder>(shared_from_this());
}

std::shared_ptr<SettingsRouting> SettingsBuilder::build(std::weak_ptr<SettingsListener> listener) {
  auto component = std::make_shared<SettingsComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<SettingsPresenter>(view);
  auto interactor =
      std::make_shared<SettingsInteractor>(presenter, component->sessionManager(), component->crashDetectionService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<SettingsRouter>(interactor, view, component->householdBuilder(),
                                                 component->managePlacesBuilder());
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
