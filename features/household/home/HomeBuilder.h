/*
 * Declares the home component, which holds what the home unit and its children share, and the home
 * builder. Through its overriding getters the component serves as the dependency of the
 * sample-detail, location-map and settings children. Those children therefore reach the same
 * session, location, crash-detection and API objects as home.
 */
#pragma once

#include "features/household/home/HomeContracts.h"
#include "platform/time/Clock.h"
#include "services/budget/BudgetServiceInterface.h"
#include "services/calendar/CalendarServiceInterface.h"
#include "services/groceries/GroceriesServiceInterface.h"
#include "services/household/FamilyServiceInterface.h"

#include <memory>

namespace pelmora {

// Home's services, and the dependency of its three children.
class HomeComponent : public Component<HomeDependency>,
                      public SampleDetailDependency,
                      public LocationMapDependency,
                      public SettingsDependency,
                      public std::enable_shared_from_this<HomeComponent> {
 public:
  // Reads each injected object from the dependency once, at construction; later answers from the
  // dependency are not seen.
  explicit HomeComponent(std::shared_ptr<HomeDependency> dependency);

  const std::shared_ptr<HomeViewFactory>& viewFactory() const { return viewFactory_; }
  // These overriding getters return copies of the pointers, while the home-only getters below
  // return references to the fields.
  std::shared_ptr<SessionManagerInterface> sessionManager() const override { return sessionManager_; }
  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService() const override {
    return crashDetectionService_;
  }
  std::shared_ptr<LocationServiceInterface> locationService() const override { return locationService_; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return authenticatedApiClient_; }
  // These four services exist only here, created in the constructor, so each built home unit gets
  // its own set.
  const std::shared_ptr<BudgetServiceInterface>& budgetService() const { return budgetService_; }
  const std::shared_ptr<CalendarServiceInterface>& calendarService() const { return calendarService_; }
  const std::shared_ptr<GroceriesServiceInterface>& groceriesService() const { return groceriesService_; }
  const std::shared_ptr<FamilyServiceInterface>& familyService() const { return familyService_; }
  // The member's own clock: "next up" is chosen by their local time.
  const std::shared_ptr<const Clock>& clock() const { return clock_; }

  // Each of these forwards to the matching getter on the home view factory.
  std::shared_ptr<SampleDetailViewFactory> sampleDetailViewFactory() const override;
  std::shared_ptr<LocationMapViewFactory> locationMapViewFactory() const override;
  std::shared_ptr<SettingsViewFactory> settingsViewFactory() const override;
  // Each call makes a new builder over this component, which must already be owned by a
  // shared_ptr.
  std::shared_ptr<SampleDetailBuildable> sampleDetailBuilder();
  std::shared_ptr<LocationMapBuildable> locationMapBuilder();
  std::shared_ptr<SettingsBuildable> settingsBuilder();

 private:
  std::shared_ptr<HomeViewFactory> viewFactory_;
  std::shared_ptr<SessionManagerInterface> sessionManager_;
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient_;
  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService_;
  std::shared_ptr<LocationServiceInterface> locationService_;
  // Set from SystemClock::shared() rather than from the dependency, so the parent cannot supply a
  // different clock.
  std::shared_ptr<const Clock> clock_;
  std::shared_ptr<BudgetServiceInterface> budgetService_;
  std::shared_ptr<CalendarServiceInterface> calendarService_;
  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
  std::shared_ptr<FamilyServiceInterface> familyService_;
};

class HomeBuilder final : public Builder<HomeDependency>, public HomeBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<HomeRouting> build(std::weak_ptr<HomeListener> listener) override;
};

}  // namespace pelmora
