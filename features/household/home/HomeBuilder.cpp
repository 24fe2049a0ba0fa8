/*
 * Builds the home unit. The component takes the shared objects from the parent dependency and
 * creates budget, calendar, groceries and family services over the one authenticated client; the
 * builder then wires view, presenter, interactor and router. The component is also the dependency
 * of the detail, location-map and settings children. It gives them view factories from the home
 * view factory and builders that share the component itself.
 */
#include "features/household/home/HomeBuilder.h"

#include "features/household/home/HomeInteractor.h"
#include "features/household/home/HomePresenter.h"
#include "features/household/home/HomeRouter.h"
#include "features/household/locationmap/LocationMapBuilder.h"
#include "features/household/sampledetail/SampleDetailBuilder.h"
#include "features/household/settings/SettingsBuilder.h"
#include "services/budget/BudgetService.h"
#include "services/calendar/CalendarService.h"
#include "services/groceries/GroceriesService.h"
#include "services/household/FamilyService.h"

namespace pelmora {

// Members are initialised in declaration order, and the four services read authenticatedApiClient_
// and clock_, which the header declares above them. Moving those fields below the services would
// read them before they are set.
HomeComponent::HomeComponent(std::shared_ptr<HomeDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->homeViewFactory()),
      sessionManager_(this->dependency()->sessionManager()),
      authenticatedApiClient_(this->dependency()->authenticatedApiClient()),
      crashDetectionService_(this->dependency()->crashDetectionService()),
      locationService_(this->dependency()->locationService()),
      clock_(SystemClock::shared()),
      budgetService_(std::make_shared<BudgetService>(authenticatedApiClient_)),
      calendarService_(std::make_shared<CalendarService>(authenticatedApiClient_, clock_)),
      groceriesService_(std::make_shared<GroceriesService>(authenticatedApiClient_)),
      familyService_(std::make_shared<FamilyService>(authenticatedApiClient_)) {}

std::shared_ptr<SampleDetailViewFactory> HomeComponent::sampleDetailViewFactory() const {
  return viewFactory_->sampleDetailViewFactory();
}

std::shared_ptr<LocationMapViewFactory> HomeComponent::locationMapViewFactory() const {
  return viewFactory_->locationMapViewFactory();
}

std::shared_ptr<SettingsViewFactory> HomeComponent::settingsViewFactory() const {
  return viewFactory_->settingsViewFactory();
}

std::shared_ptr<SampleDetailBuildable> HomeComponent::sampleDetailBuilder() {
  // shared_from_this works only because build creates the component with make_shared; a component
  // not owned by a shared_ptr would throw bad_weak_ptr here.
  return std::make_shared<SampleDetailBuilder>(shared_from_this());
}

std::shared_ptr<LocationMapBuildable> HomeComponent::locationMapBuilder() {
  return std::make_shared<LocationMapBuilder>(shared_from_this());
}

std::shared_ptr<SettingsBuildable> HomeComponent::settingsBuilder() {
  return std::make_shared<SettingsBuilder>(shared_from_this());
}

std::shared_ptr<HomeRouting> HomeBuilder::build(std::weak_ptr<HomeListener> listener) {
  auto component = std::make_shared<HomeComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<HomePresenter>(view);
  // The interactor is given neither the crash detection service nor the API client directly.
  auto interactor = std::make_shared<HomeInteractor>(
      presenter, component->sessionManager(), component->locationService(), component->budgetService(),
      component->calendarService(), component->groceriesService(), component->familyService(), component->clock());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  // All three child builders are created now, each a new builder over the same component.
  auto router = std::make_shared<HomeRouter>(interactor, view, component->sampleDetailBuilder(),
                                             component->locationMapBuilder(), component->settingsBuilder());
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
