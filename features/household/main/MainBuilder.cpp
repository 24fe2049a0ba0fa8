/*
 * Wires up one signed-in main unit. The component is made fresh for each build and holds one
 * authenticated client, a crash-detection service and a location service whose consent is tied to
 * the session current at construction. It also caches view factories and hands out new child
 * builders. The builder then creates the view, presenter, interactor and router. It links them in
 * order: the interactor's listener, the presenter's listener, the view's delegate, and finally the
 * router with all six child builders.
 */
#include "features/household/main/MainBuilder.h"

#include "features/household/crash/CrashBuilder.h"
#include "features/household/home/HomeBuilder.h"
#include "features/household/main/MainInteractor.h"
#include "features/household/main/MainPresenter.h"
#include "features/household/main/MainRouter.h"
#include "features/household/sidemenu/SideMenuBuilder.h"
#include "features/planner/budget/BudgetBuilder.h"
#include "features/planner/calendar/CalendarBuilder.h"
#include "features/planner/groceries/GroceriesBuilder.h"
#include "services/demo/MockCrashDetectionService.h"
#include "services/household/FamilyService.h"
#include "services/location/RealLocationService.h"
#include "services/session/Session.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace pelmora {
namespace {

// Lazily fills a cache slot: `make` runs only while the slot is empty, and the reference returned
// points into the slot itself. A factory that returned null would therefore be asked again on the
// next call.
template <class Factory>
const std::shared_ptr<Factory>& once(std::shared_ptr<Factory>& slot,
                                     const std::function<std::shared_ptr<Factory>()>& make) {
  if (!slot) slot = make();
  return slot;
}

// The account the location consent belongs to: the user id, or the e-mail address when the
// service gave none.
std::string consentAccountOf(const std::optional<Session>& session) {
  // With no session, the consent account is the empty string.
  if (!session) return {};
  // For example, user id "42" gives "user:42". The "user:" and "email:" prefixes keep an id key
  // from ever equalling an e-mail key.
  if (!session->userId.empty()) return "user:" + session->userId;
  std::string email = session->email;
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return "email:" + email;
}

// Main is built for one sign-in: from here on, the location answer is that account's.
std::shared_ptr<LocationController> controllerFor(std::shared_ptr<LocationController> controller,
                                                  const std::optional<Session>& session) {
  // The account is set before the location service is built over this controller, so the service
  // starts with this sign-in's answer.
  controller->setAccount(consentAccountOf(session));
  return controller;
}

}  // namespace

// Members initialise in declaration order: sessionManager_ and client_ come before
// locationService_, which reads both. The client factory is called only here, so the unit and
// every child share this one client.
MainComponent::MainComponent(std::shared_ptr<MainDependency> dependency)
    : Component(std::move(dependency)),
      mainViewFactory_(this->dependency()->mainViewFactory()),
      sessionManager_(this->dependency()->sessionManager()),
      client_(this->dependency()->authApiClientFactory()()),
      locationService_(std::make_shared<RealLocationService>(
          controllerFor(this->dependency()->locationController(), sessionManager_->currentSession()), client_)),
      crashDetectionService_(std::make_shared<MockCrashDetectionService>()) {}

std::shared_ptr<CrashViewFactory> MainComponent::crashViewFactory() const {
  return once<CrashViewFactory>(crashViewFactory_, [this] { return mainViewFactory_->crashViewFactory(); });
}

std::shared_ptr<SideMenuViewFactory> MainComponent::sideMenuViewFactory() const {
  return once<SideMenuViewFactory>(sideMenuViewFactory_, [this] { return mainViewFactory_->sideMenuViewFactory(); });
}

std::shared_ptr<HomeViewFactory> MainComponent::homeViewFactory() const {
  return once<HomeViewFactory>(homeViewFactory_, [this] { return mainViewFactory_->homeViewFactory(); });
}

std::shared_ptr<CalendarViewFactory> MainComponent::calendarViewFactory() const {
  return once<CalendarViewFactory>(calendarViewFactory_, [this] { return mainViewFactory_->calendarViewFactory(); });
}

std::shared_ptr<GroceriesViewFactory> MainComponent::groceriesViewFactory() const {
  return once<GroceriesViewFactory>(groceriesViewFactory_, [this] { return mainViewFactory_->groceriesViewFactory(); });
}

std::shared_ptr<BudgetViewFactory> MainComponent::budgetViewFactory() const {
  return once<BudgetViewFactory>(budgetViewFactory_, [this] { return mainViewFactory_->budgetViewFactory(); });
}

std::shared_ptr<SideMenuBuildable> MainComponent::sideMenuBuilder() {
  // shared_from_this needs the component to be owned by a shared_ptr already, as build's
  // make_shared ensures. A component not owned that way throws std::bad_weak_ptr here.
  return std::make_shared<SideMenuBuilder>(shared_from_this());
}

std::shared_ptr<HomeBuildable> MainComponent::homeBuilder() {
  return std::make_shared<HomeBuilder>(shared_from_this());
}

std::shared_ptr<CalendarBuildable> MainComponent::calendarBuilder() {
  return std::make_shared<CalendarBuilder>(shared_from_this());
}

std::shared_ptr<GroceriesBuildable> MainComponent::groceriesBuilder() {
  return std::make_shared<GroceriesBuilder>(shared_from_this());
}

std::shared_ptr<BudgetBuildable> MainComponent::budgetBuilder() {
  return std::make_shared<BudgetBuilder>(shared_from_this());
}

std::shared_ptr<CrashBuildable> MainComponent::crashBuilder() {
  return std::make_shared<CrashBuilder>(shared_from_this());
}

std::shared_ptr<MainRouting> MainBuilder::build(std::weak_ptr<MainListener> listener) {
  // A new component per build, so nothing (client, services, cached factories) is shared between
  // two builds.
  auto component = std::make_shared<MainComponent>(dependency());
  std::shared_ptr<MainView> view = component->mainViewFactory()->create();
  auto presenter = std::make_shared<MainPresenter>(view);
  // The family service uses the same authenticated client. A null household scope makes the
  // interactor skip all household following.
  auto interactor = std::make_shared<MainInteractor>(
      presenter, component->crashDetectionService(), component->sessionManager(), component->locationService(),
      component->dependency()->householdScope(), std::make_shared<FamilyService>(component->authenticatedApiClient()));
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  // The view keeps only a weak link to its delegate, so the presenter must be kept alive
  // elsewhere.
  view->setDelegate(presenter);
  MainRouter::Builders builders{component->sideMenuBuilder(),  component->homeBuilder(),   component->calendarBuilder(),
                                component->groceriesBuilder(), component->budgetBuilder(), component->crashBuilder()};
  auto router = std::make_shared<MainRouter>(interactor, view, std::move(builders));
  // router_ in the interactor is a weak_ptr, so the caller must keep the returned router alive or
  // router() yields null.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
