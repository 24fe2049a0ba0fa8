#pragma once

#include "features/household/join/JoinFamilyContracts.h"
#include "features/household/landing/LandingContracts.h"
#include "features/household/main/MainContracts.h"
#include "features/household/openroot/RootActionableItem.h"
#include "features/support/BasePresentable.h"
#include "features/support/ViewLifecycle.h"
#include "platform/async/Job.h"
#include "platform/http/HttpClient.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/location/LocationController.h"
#include "services/session/KeyValueStore.h"
#include "services/session/SecureStore.h"
#include "services/session/SessionExpiryServiceInterface.h"
#include "services/values/Record.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace pelmora {

struct RootViewModel {
  explicit RootViewModel(bool isLoading = false) : isLoading(isLoading) {}

  bool isLoading;

  PELMORA_RECORD(RootViewModel, isLoading)
};

// The view contract.

class RootViewDelegate : public ViewLifecycle {};

class RootViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<RootViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<RootViewDelegate> delegate) = 0;
  virtual void renderRoot(const RootViewModel& viewModel) = 0;
};

class RootViewControllable : public virtual ViewControllable {
 public:
  virtual void showLanding(std::shared_ptr<LandingViewControllable> child) = 0;
  virtual void removeLanding() = 0;
  virtual void showMain(std::shared_ptr<MainViewControllable> child) = 0;
  virtual void removeMain() = 0;
  // The join page of a new account whose invite code was refused, over the whole window.
  virtual void showJoin(std::shared_ptr<JoinFamilyViewControllable> child) = 0;
  virtual void removeJoin() = 0;
};

class RootView : public RootViewable, public RootViewControllable {};

class RootViewFactory {
 public:
  virtual ~RootViewFactory() = default;
  virtual std::shared_ptr<RootView> create() = 0;
  virtual std::shared_ptr<LandingViewFactory> landingViewFactory() = 0;
  virtual std::shared_ptr<MainViewFactory> mainViewFactory() = 0;
  virtual std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() = 0;
};

// The unit's interfaces.

class RootRouting : public virtual LaunchRouting {
 public:
  // `notice` says why the user is back on the first page; empty when they chose to be.
  virtual void routeToLanding(const std::string& notice) = 0;
  virtual void routeAwayFromLanding() = 0;
  // The attached main unit; an attached one is returned as it is, nothing is built.
  virtual std::shared_ptr<MainActionableItem> routeToMain() = 0;
  virtual void routeAwayFromMain() = 0;
  // The join page, opened on a refused code and why it was refused.
  virtual void routeToJoin(const RefusedInvite& refused) = 0;
  virtual void routeAwayFromJoin() = 0;
};

class RootInteractable : public virtual Interactable,
                         public LandingListener,
                         public MainListener,
                         public JoinFamilyListener {
 public:
  virtual std::shared_ptr<RootRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<RootRouting> router) = 0;
};

class RootListener {
 public:
  virtual ~RootListener() = default;
};

class RootPresentable : public virtual BasePresentable {};

class RootPresentableListener {
 public:
  virtual ~RootPresentableListener() = default;
};

// For a host that wants to send the user to the default screen once signed in.
class AppNavigator {
 public:
  virtual ~AppNavigator() = default;
  virtual Job openRoot() = 0;
};

// What the host hands to the root: the platform services and the root view factory.
class RootDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<RootViewFactory> rootViewFactory() const = 0;
  virtual std::shared_ptr<KeyValueStore> keyValueStore() const = 0;
  virtual std::string apiBaseUrl() const = 0;
  virtual std::shared_ptr<SecureStore> secureStore() const = 0;
  virtual std::shared_ptr<LocationController> locationController() const = 0;
  // The one HTTP client every API client of the run shares; the real one unless a test
  // supplies its own transport.
  virtual std::shared_ptr<HttpClient> makeBaseHttpClient() const;
  // Where failed token renewals are reported; a new one unless a test watches it.
  virtual std::shared_ptr<SessionExpiryServiceInterface> makeSessionExpiryService() const;
};

class RootBuildable {
 public:
  virtual ~RootBuildable() = default;
  virtual std::shared_ptr<RootRouting> build() = 0;
};

}  // namespace pelmora
