/*
 * Builds the app's root unit. The dependency supplies the view factory, stores, base URL and
 * location controller, plus virtual hooks for the base HTTP client and the expiry service. The
 * component creates the run-wide session manager, clients and services once and serves as the
 * dependency of the landing, main and join units. build creates the root view, presenter,
 * interactor and router and returns the router.
 */
#include "features/household/root/RootBuilder.h"

#include "features/household/join/JoinFamilyBuilder.h"
#include "features/household/landing/LandingBuilder.h"
#include "features/household/main/MainBuilder.h"
#include "features/household/root/RootPresenter.h"
#include "features/household/root/RootRouter.h"
#include "services/api/BuildHttpClient.h"
#include "services/api/HouseholdScope.h"
#include "services/api/HttpAuthenticatedApiClient.h"
#include "services/api/HttpUnauthenticatedApiClient.h"
#include "services/auth/AuthService.h"
#include "services/auth/UserAccountService.h"
#include "services/household/FamilyService.h"
#include "services/session/SessionExpiryService.h"
#include "services/session/SessionManager.h"

namespace pelmora {

// Default hooks: the real HTTP client and a new expiry service each time they are called; being
// virtual, a subclass can supply others.
std::shared_ptr<HttpClient> RootDependency::makeBaseHttpClient() const { return buildHttpClient(); }

std::shared_ptr<SessionExpiryServiceInterface> RootDependency::makeSessionExpiryService() const {
  return std::make_shared<SessionExpiryService>();
}

// Initializers run in the header's declaration order, and later members read baseClient_,
// sessionManager_, sessionExpiry_ and householdScope_; declaring a reader above one of these would
// hand it a null pointer.
RootComponent::RootComponent(std::shared_ptr<RootDependency> dependency)
    : Component(std::move(dependency)),
      sessionManager_(
          std::make_shared<SessionManager>(this->dependency()->keyValueStore(), this->dependency()->secureStore())),
      sessionExpiry_(this->dependency()->makeSessionExpiryService()),
      baseClient_(this->dependency()->makeBaseHttpClient()),
      unauthenticatedClient_(
          std::make_shared<HttpUnauthenticatedApiClient>(baseClient_, this->dependency()->apiBaseUrl())),
      householdScope_(std::make_shared<HouseholdScope>()),
      authApiClientFactory_([baseClient = baseClient_, baseUrl = this->dependency()->apiBaseUrl(),
                             sessionManager = sessionManager_, sessionExpiry = sessionExpiry_,
                             household = householdScope_]() -> std::shared_ptr<AuthenticatedApiClient> {
        // Each call makes a new authenticated client, but every one holds the same captured base
        // client, session manager, expiry service and household scope.
        return std::make_shared<HttpAuthenticatedApiClient>(baseClient, baseUrl, sessionManager, sessionExpiry,
                                                            household);
      }),
      authService_(std::make_shared<AuthService>(unauthenticatedClient_)),
      locationController_(this->dependency()->locationController()),
      familyServiceFactory_([clients = authApiClientFactory_]() -> std::shared_ptr<FamilyServiceInterface> {
        // Each call builds a new service over a new authenticated client, so familyService()
        // returns a different instance on every read.
        return std::make_shared<FamilyService>(clients());
      }),
      userAccountServiceFactory_([clients = authApiClientFactory_]() -> std::shared_ptr<UserAccountServiceInterface> {
        return std::make_shared<UserAccountService>(clients());
      }) {}

std::shared_ptr<LandingViewFactory> RootComponent::landingViewFactory() const {
  // The first read asks the root view factory and caches the result in a mutable field; later
  // reads return the cached one.
  if (!landingViewFactory_) landingViewFactory_ = dependency()->rootViewFactory()->landingViewFactory();
  return landingViewFactory_;
}

std::shared_ptr<MainViewFactory> RootComponent::mainViewFactory() const {
  if (!mainViewFactory_) mainViewFactory_ = dependency()->rootViewFactory()->mainViewFactory();
  return mainViewFactory_;
}

std::shared_ptr<JoinFamilyViewFactory> RootComponent::joinFamilyViewFactory() const {
  if (!joinFamilyViewFactory_) joinFamilyViewFactory_ = dependency()->rootViewFactory()->joinFamilyViewFactory();
  return joinFamilyViewFactory_;
}

std::shared_ptr<JoinFamilyBuildable> RootComponent::joinBuilder() {
  // shared_from_this needs the component to be owned by a shared_ptr already, as build does with
  // make_shared; otherwise it throws std::bad_weak_ptr. The builder then keeps the component
  // alive.
  return std::make_shared<JoinFamilyBuilder>(shared_from_this());
}

std::shared_ptr<LandingBuildable> RootComponent::landingBuilder() {
  return std::make_shared<LandingBuilder>(shared_from_this());
}

std::shared_ptr<MainBuildable> RootComponent::mainBuilder() {
  return std::make_shared<MainBuilder>(shared_from_this());
}

// The router receives all three child builders at once, and the interactor receives service
// factories, not services, so it can make new ones later. No listener is set: the root takes none.
std::shared_ptr<RootRouting> RootBuilder::build() {
  auto component = std::make_shared<RootComponent>(dependency());
  std::shared_ptr<RootView> view = component->dependency()->rootViewFactory()->create();
  auto presenter = std::make_shared<RootPresenter>(view);
  auto interactor = std::make_shared<RootInteractor>(
      presenter, component->sessionManager(), component->authService(), component->familyServiceFactory(),
      component->userAccountServiceFactory(), component->sessionExpiryService());
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<RootRouter>(interactor, view, component->landingBuilder(), component->mainBuilder(),
                                             component->joinBuilder());
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
