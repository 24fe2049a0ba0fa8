#pragma once

#include "features/household/root/RootContracts.h"
#include "features/household/root/RootInteractor.h"
#include "services/api/ApiClients.h"
#include "services/auth/AuthServiceInterface.h"
#include "services/session/SessionExpiryServiceInterface.h"
#include "services/session/SessionManagerInterface.h"

#include <memory>
#include <string>
#include <utility>

namespace pelmora {

// What the host constructs and hands to the root; it only holds what it was made with.
class AppComponent final : public RootDependency {
 public:
  AppComponent(std::shared_ptr<RootViewFactory> rootViewFactory, std::shared_ptr<KeyValueStore> keyValueStore,
               std::shared_ptr<SecureStore> secureStore, std::string apiBaseUrl,
               std::shared_ptr<LocationController> locationController)
      : rootViewFactory_(std::move(rootViewFactory)),
        keyValueStore_(std::move(keyValueStore)),
        secureStore_(std::move(secureStore)),
        apiBaseUrl_(std::move(apiBaseUrl)),
        locationController_(std::move(locationController)) {}

  std::shared_ptr<RootViewFactory> rootViewFactory() const override { return rootViewFactory_; }
  std::shared_ptr<KeyValueStore> keyValueStore() const override { return keyValueStore_; }
  std::string apiBaseUrl() const override { return apiBaseUrl_; }
  std::shared_ptr<SecureStore> secureStore() const override { return secureStore_; }
  std::shared_ptr<LocationController> locationController() const override { return locationController_; }

 private:
  std::shared_ptr<RootViewFactory> rootViewFactory_;
  std::shared_ptr<KeyValueStore> keyValueStore_;
  std::shared_ptr<SecureStore> secureStore_;
  std::string apiBaseUrl_;
  std::shared_ptr<LocationController> locationController_;
};

// What lives for the whole run: the session, its expiry, the shared HTTP client, the client
// without authentication and the sign-in service. Also the dependency of landing and main.
class RootComponent final : public Component<RootDependency>,
                            public LandingDependency,
                            public MainDependency,
                            public JoinFamilyDependency,
                            public std::enable_shared_from_this<RootComponent> {
 public:
  explicit RootComponent(std::shared_ptr<RootDependency> dependency);

  std::shared_ptr<SessionManagerInterface> sessionManager() const override { return sessionManager_; }
  AuthApiClientFactory authApiClientFactory() const override { return authApiClientFactory_; }
  std::shared_ptr<AuthServiceInterface> authService() const override { return authService_; }
  std::shared_ptr<LocationController> locationController() const override { return locationController_; }
  std::shared_ptr<HouseholdScope> householdScope() const override { return householdScope_; }
  // Each taken from the root view factory on first read and kept.
  std::shared_ptr<LandingViewFactory> landingViewFactory() const override;
  std::shared_ptr<MainViewFactory> mainViewFactory() const override;
  std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() const override;
  // The join page a new account opens when its invite code was refused: a service of its own.
  std::shared_ptr<FamilyServiceInterface> familyService() const override { return familyServiceFactory_(); }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return authApiClientFactory_(); }
  // A new builder over this component on every read.
  std::shared_ptr<LandingBuildable> landingBuilder();
  std::shared_ptr<MainBuildable> mainBuilder();
  std::shared_ptr<JoinFamilyBuildable> joinBuilder();

  const std::shared_ptr<SessionExpiryServiceInterface>& sessionExpiryService() const { return sessionExpiry_; }
  const FamilyServiceFactory& familyServiceFactory() const { return familyServiceFactory_; }
  const UserAccountServiceFactory& userAccountServiceFactory() const { return userAccountServiceFactory_; }

 private:
  std::shared_ptr<SessionManagerInterface> sessionManager_;
  std::shared_ptr<SessionExpiryServiceInterface> sessionExpiry_;
  std::shared_ptr<HttpClient> baseClient_;
  std::shared_ptr<UnauthenticatedApiClient> unauthenticatedClient_;
  // Shared by every signed-in client: the household the screens show.
  std::shared_ptr<HouseholdScope> householdScope_;
  AuthApiClientFactory authApiClientFactory_;
  std::shared_ptr<AuthServiceInterface> authService_;
  std::shared_ptr<LocationController> locationController_;
  FamilyServiceFactory familyServiceFactory_;
  UserAccountServiceFactory userAccountServiceFactory_;
  mutable std::shared_ptr<LandingViewFactory> landingViewFactory_;
  mutable std::shared_ptr<MainViewFactory> mainViewFactory_;
  mutable std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory_;
};

class RootBuilder final : public Builder<RootDependency>, public RootBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<RootRouting> build() override;
};

}  // namespace pelmora
