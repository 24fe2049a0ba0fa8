/*
 * Declares the component built once per build of the main unit, which serves as the dependency of
 * all six children, and the builder that uses it. Service accessors return members fixed in the
 * constructor. View-factory accessors fill mutable caches from the main view factory on first
 * call. Builder accessors pass the component itself, via shared_from_this, to each new builder.
 * The component must be created through a shared_ptr for those builder calls to work.
 */
#pragma once

#include "features/household/main/MainContracts.h"
#include "services/crash/CrashDetectionServiceInterface.h"
#include "services/location/LocationServiceInterface.h"

namespace pelmora {

// What lives exactly as long as one signed-in stay: one authenticated client for the unit and all
// its children, the location service and the crash-detection service. Also the dependency of all
// six children.
class MainComponent final : public Component<MainDependency>,
                            public SideMenuDependency,
                            public HomeDependency,
                            public CalendarDependency,
                            public GroceriesDependency,
                            public BudgetDependency,
                            public CrashDependency,
                            public std::enable_shared_from_this<MainComponent> {
 public:
  // Reads the session manager, client factory and location controller from the parent dependency.
  // The location consent is bound to whichever session is current at that moment.
  explicit MainComponent(std::shared_ptr<MainDependency> dependency);

  // Each child receives the very same pointer, so all share one session manager, client and set of
  // services.
  std::shared_ptr<SessionManagerInterface> sessionManager() const override { return sessionManager_; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return client_; }
  std::shared_ptr<LocationServiceInterface> locationService() const override { return locationService_; }
  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService() const override {
    return crashDetectionService_;
  }

  // Each taken from the main view factory on first use and kept.
  std::shared_ptr<CrashViewFactory> crashViewFactory() const override;
  std::shared_ptr<SideMenuViewFactory> sideMenuViewFactory() const override;
  std::shared_ptr<HomeViewFactory> homeViewFactory() const override;
  std::shared_ptr<CalendarViewFactory> calendarViewFactory() const override;
  std::shared_ptr<GroceriesViewFactory> groceriesViewFactory() const override;
  std::shared_ptr<BudgetViewFactory> budgetViewFactory() const override;

  // Not part of any child's dependency: build uses it to create the main view, and the cached
  // accessors use it to fetch child factories.
  const std::shared_ptr<MainViewFactory>& mainViewFactory() const { return mainViewFactory_; }

  // A new builder over this component on every call.
  std::shared_ptr<SideMenuBuildable> sideMenuBuilder();
  std::shared_ptr<HomeBuildable> homeBuilder();
  std::shared_ptr<CalendarBuildable> calendarBuilder();
  std::shared_ptr<GroceriesBuildable> groceriesBuilder();
  std::shared_ptr<BudgetBuildable> budgetBuilder();
  std::shared_ptr<CrashBuildable> crashBuilder();

 private:
  // Keep this order: the constructor's initialiser for locationService_ reads sessionManager_ and
  // client_, which must be declared above it.
  std::shared_ptr<MainViewFactory> mainViewFactory_;
  std::shared_ptr<SessionManagerInterface> sessionManager_;
  std::shared_ptr<AuthenticatedApiClient> client_;
  std::shared_ptr<LocationServiceInterface> locationService_;
  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService_;
  // Mutable so the const accessors can cache; null until first asked.
  mutable std::shared_ptr<CrashViewFactory> crashViewFactory_;
  mutable std::shared_ptr<SideMenuViewFactory> sideMenuViewFactory_;
  mutable std::shared_ptr<HomeViewFactory> homeViewFactory_;
  mutable std::shared_ptr<CalendarViewFactory> calendarViewFactory_;
  mutable std::shared_ptr<GroceriesViewFactory> groceriesViewFactory_;
  mutable std::shared_ptr<BudgetViewFactory> budgetViewFactory_;
};

// Each build call makes a new MainComponent from this builder's dependency.
class MainBuilder final : public Builder<MainDependency>, public MainBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<MainRouting> build(std::weak_ptr<MainListener> listener) override;
};

}  // namespace pelmora
