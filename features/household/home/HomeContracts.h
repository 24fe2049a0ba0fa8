#pragma once

#include "features/household/locationmap/LocationMapContracts.h"
#include "features/household/sampledetail/SampleDetailContracts.h"
#include "features/household/settings/SettingsContracts.h"
#include "features/support/TabContentRoot.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/api/ApiClients.h"
#include "services/crash/CrashDetectionServiceInterface.h"
#include "services/location/Household.h"
#include "services/location/LocationServiceInterface.h"
#include "services/location/TrailPoint.h"
#include "services/session/SessionManagerInterface.h"
#include "services/values/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// What the map area offers about location access.
enum class LocationPermissionState { PRIMING, GRANTED, DENIED };

enum class MapCenterKind { ME, ALL };

std::string toString(LocationPermissionState state);
std::string toString(MapCenterKind kind);

// One centring request; a view carries out each new id once.
struct MapCenterCommand {
  std::int64_t id = 0;
  MapCenterKind kind = MapCenterKind::ALL;
  double latitude = 0;
  double longitude = 0;

  PELMORA_RECORD(MapCenterCommand, id, kind, latitude, longitude)
};

// The selected member's location history, drawn as a path.
struct MemberTrail {
  std::string memberId;
  std::string memberName;
  std::vector<TrailPoint> points;
  // Said in place of the path when the history could not be read ("Sam's trail couldn't be
  // loaded."); selecting the member again tries again.
  std::optional<std::string> loadFailure = std::nullopt;

  PELMORA_RECORD(MemberTrail, memberId, memberName, points, loadFailure)
};

// One row of the recent-activity list.
struct ActivityItem {
  std::string icon;
  std::string text;
  std::string time;
  bool attention = false;

  PELMORA_RECORD(ActivityItem, icon, text, time, attention)
};

struct HomeViewModel {
  std::string welcome;
  std::string email;
  std::vector<HouseholdMember> members;
  // Everyone in the household, whether they shared a position or not; 0 until it is known.
  std::int32_t memberCount = 0;
  std::vector<Place> places;
  std::vector<LocationAlert> alerts;
  bool mapExpanded = false;
  LocationPermissionState locationPermission = LocationPermissionState::PRIMING;
  std::optional<MapCenterCommand> centerCommand;
  std::optional<MemberTrail> selectedTrail;
  // Counts each failed trail to be said, also one that reads as the last did.
  std::int32_t trailFailureTold = 0;
  // Said in place of the map while the members' positions or the places were never read, with a way
  // to try again; the count grows each time it is to be said again.
  std::optional<std::string> mapLoadFailure = std::nullopt;
  std::int32_t mapLoadFailureTold = 0;
  // Said in place of the alerts while they were never read.
  std::optional<std::string> alertsLoadFailure = std::nullopt;
  // Each increase asks the view, once, to begin adding a place.
  std::int64_t beginAddPlaceSignal = 0;
  std::string reradiGreeting;
  std::string budgetSummary;
  std::string groceriesSummary;
  std::string calendarSummary;
  std::vector<ActivityItem> activity;

  PELMORA_RECORD(HomeViewModel, welcome, email, members, memberCount, places, alerts, mapExpanded, locationPermission,
                 centerCommand, selectedTrail, trailFailureTold, mapLoadFailure, mapLoadFailureTold, alertsLoadFailure,
                 beginAddPlaceSignal, reradiGreeting, budgetSummary, groceriesSummary, calendarSummary, activity)
};

class HomeViewDelegate {
 public:
  virtual ~HomeViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didTapAccount() = 0;
  virtual void didCloseSettings() = 0;
  virtual void didTapOpenDetail() = 0;
  virtual void didCloseDetail() = 0;
  virtual void didTapMapPeek() = 0;
  virtual void didTapCollapseMap() = 0;
  virtual void didCloseLocationMap() = 0;
  virtual void enableLocation() = 0;
  virtual void didTapCenterOnMe() = 0;
  virtual void didTapFitAll() = 0;
  virtual void didTapOpenSystemSettings() = 0;
  virtual void didTapMember(const std::string& memberId) = 0;
  virtual void didClearTrail() = 0;
  // "Try again" where the map could not be loaded.
  virtual void didTapTryAgainMap() = 0;
  virtual void didRequestAddPlace() = 0;
  virtual void didCreatePlace(const std::string& name, const std::optional<std::string>& address, double latitude,
                              double longitude, std::int32_t radiusMeters) = 0;
  virtual void didUpdatePlace(const std::string& placeId, const std::string& name,
                              const std::optional<std::string>& address, double latitude, double longitude,
                              std::int32_t radiusMeters) = 0;
  virtual void didDeletePlace(const std::string& placeId) = 0;
};

class HomeViewable : public virtual ViewControllable {
 public:
  // Held weakly by the view.
  virtual std::shared_ptr<HomeViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<HomeViewDelegate> delegate) = 0;
  virtual void renderHome(const HomeViewModel& viewModel) = 0;
};

class HomeViewControllable : public virtual ViewControllable {
 public:
  virtual void showDetail(std::shared_ptr<SampleDetailViewControllable> child) = 0;
  virtual void hideDetail() = 0;
  virtual void showLocationMap(std::shared_ptr<LocationMapViewControllable> child) = 0;
  virtual void hideLocationMap() = 0;
  virtual void showSettings(std::shared_ptr<SettingsViewControllable> child) = 0;
  virtual void hideSettings() = 0;
  // Where the user changes location access.
  virtual void openSystemSettings() = 0;
};

class HomeView : public virtual HomeViewable, public virtual HomeViewControllable {};

class HomeViewFactory {
 public:
  virtual ~HomeViewFactory() = default;
  virtual std::shared_ptr<HomeView> create() = 0;
  virtual std::shared_ptr<SampleDetailViewFactory> sampleDetailViewFactory() = 0;
  virtual std::shared_ptr<LocationMapViewFactory> locationMapViewFactory() = 0;
  virtual std::shared_ptr<SettingsViewFactory> settingsViewFactory() = 0;
};

class HomeDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<HomeViewFactory> homeViewFactory() const = 0;
  virtual std::shared_ptr<SessionManagerInterface> sessionManager() const = 0;
  virtual std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService() const = 0;
  virtual std::shared_ptr<LocationServiceInterface> locationService() const = 0;
  virtual std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const = 0;
};

class HomeRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<HomeViewControllable> homeViewControllable() const = 0;
  virtual void routeToDetail() = 0;
  virtual void routeAwayFromDetail() = 0;
  virtual void routeToLocationMap() = 0;
  virtual void routeAwayFromLocationMap() = 0;
  virtual void routeToSettings() = 0;
  virtual void routeAwayFromSettings() = 0;
  virtual void routeToSystemSettings() = 0;
};

class HomeInteractable : public virtual Interactable,
                         public SampleDetailListener,
                         public LocationMapListener,
                         public SettingsListener,
                         public TabContentRoot {
 public:
  virtual std::shared_ptr<HomeRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<HomeRouting> router) = 0;

  // Calls `presented` once this unit's first dashboard load has been presented, whatever each
  // request brought (at once when it already has been). The host holds its window back until then,
  // so the first frame it shows carries the data. Only the last callback given is kept.
  virtual void whenFirstLoadPresented(std::function<void()> presented) = 0;

  // The detail page and settings both ask to close; each is answered by routing away from it.
  using SampleDetailListener::didRequestClose;
  using SettingsListener::didRequestClose;
};

class HomeListener {
 public:
  virtual ~HomeListener() = default;
  virtual void didRequestLogout(HomeInteractable& interactor) = 0;
  virtual void didRequestDeleteAccount(HomeInteractable& interactor, std::weak_ptr<AccountDeletionReply> reply) = 0;
  virtual void didChangeHousehold(HomeInteractable& interactor) = 0;
};

class HomePresentable : public virtual Presentable {
 public:
  virtual void presentWelcome(const std::optional<std::string>& email) = 0;
  virtual void presentHousehold(const Household& household) = 0;
  virtual void presentMemberCount(std::int32_t count) = 0;
  virtual void presentMapExpanded(bool expanded) = 0;
  virtual void presentBeginAddPlace() = 0;
  virtual void presentLocationPermission(LocationPermissionState state) = 0;
  virtual void presentMapCenter(const MapCenterCommand& command) = 0;
  virtual void presentTrail(const std::optional<MemberTrail>& trail) = 0;
  // A reason to say in place of the map, or nothing once it is read; likewise for the alerts.
  virtual void presentMapLoadFailure(const std::optional<std::string>& message) = 0;
  virtual void presentAlertsLoadFailure(const std::optional<std::string>& message) = 0;
  virtual void presentDashboard(const std::string& greeting, const std::string& budget, const std::string& groceries,
                                const std::string& calendar, const std::vector<ActivityItem>& activity) = 0;
};

class HomePresentableListener {
 public:
  virtual ~HomePresentableListener() = default;
  virtual void openSettings() = 0;
  virtual void closeSettings() = 0;
  virtual void openDetail() = 0;
  virtual void closeDetail() = 0;
  virtual void expandMap() = 0;
  virtual void collapseMap() = 0;
  virtual void enableLocation() = 0;
  virtual void centerOnMe() = 0;
  virtual void fitAll() = 0;
  virtual void openSystemSettings() = 0;
  virtual void selectMember(const std::string& memberId) = 0;
  virtual void clearTrail() = 0;
  virtual void retryHousehold() = 0;
  virtual void requestAddPlace() = 0;
  virtual void createPlace(const std::string& name, const std::optional<std::string>& address, double latitude,
                           double longitude, std::int32_t radiusMeters) = 0;
  virtual void updatePlace(const std::string& placeId, const std::string& name,
                           const std::optional<std::string>& address, double latitude, double longitude,
                           std::int32_t radiusMeters) = 0;
  virtual void deletePlace(const std::string& placeId) = 0;
};

class HomeBuildable {
 public:
  virtual ~HomeBuildable() = default;
  virtual std::shared_ptr<HomeRouting> build(std::weak_ptr<HomeListener> listener) = 0;
};

}  // namespace pelmora
