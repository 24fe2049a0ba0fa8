/*
 * Builds a tree of fake view factories that mirrors the page tree: home owns the sample detail,
 * location map and settings factories; settings owns household and places; household owns invite
 * and join. Every fake view writes "name.event" lines to one shared CallLog and keeps each view
 * model it is given. Its tap, act and similar methods push delegate calls back into the unit under
 * test. PagesTest starts the location service and signs in a session in its constructor, so every
 * test begins signed in. HomeFixture mounts the built home router, settles it, and unmounts it at
 * tear down.
 */
#pragma once

// Fake views and view factories of home and the pages below it, and a fixture that gives them
// the real services: the dashboard's and the household page's over `api`, the location service
// over a scripted transport of its own and a recording location controller.

#include "features/household/home/HomeBuilder.h"
#include "features/household/household/HouseholdContracts.h"
#include "features/household/invite/FamilyInviteContracts.h"
#include "features/household/join/JoinFamilyContracts.h"
#include "features/household/locationmap/LocationMapContracts.h"
#include "features/household/places/ManagePlacesContracts.h"
#include "features/household/sampledetail/SampleDetailContracts.h"
#include "features/household/settings/SettingsContracts.h"
#include "platform/async/MainExecutor.h"
#include "ribs/ActiveHelpers.h"
#include "services/demo/InMemoryKeyValueStore.h"
#include "services/demo/InMemorySecureStore.h"
#include "services/demo/MockCrashDetectionService.h"
#include "services/location/RealLocationService.h"
#include "services/session/SessionManager.h"
#include "tests/features/household/HouseholdTestSupport.h"
#include "tests/features/household/ShellFakes.h"
#include "tests/services/location/LocationFakes.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// Records print by their text form in test failures.
template <class T>
requires requires(const T& value) { value.toString(); }
// Lets gtest print a view model that fails to match through its toString. The requires clause
// keeps this overload away from any type that has no toString.
std::ostream& operator<<(std::ostream& out, const T& value) { return out << value.toString(); }

}  // namespace pelmora

namespace pelmora::testing {

// A fake view that logs under `name` and keeps its renders.
template <class View, class Delegate, class ViewModel>
class LoggingView : public FakeView<View, Delegate> {
 public:
  // The log is shared by every fake a fixture makes, so a test can check the order of events
  // across different pages, not just within one.
  LoggingView(std::shared_ptr<CallLog> log, std::string name) : log_(std::move(log)), name_(std::move(name)) {}
  // Holds every view model in the order it arrived; tests read all(), last() and count() from it.
  Renders<ViewModel> renders;

 protected:
  // Prefixes the view's name, so the detail fake logs "detail.render" and the household fake logs
  // "household.showInvite".
  void note(const std::string& what) { log_->add(name_ + "." + what); }
  // Logs before storing, so the log order and the renders order agree for each render.
  void keep(const ViewModel& viewModel) {
    note("render");
    renders.add(viewModel);
  }

 private:
  std::shared_ptr<CallLog> log_;
  std::string name_;
};

class FakeSampleDetailView final
    : public LoggingView<SampleDetailView, SampleDetailViewDelegate, SampleDetailViewModel> {
 public:
  explicit FakeSampleDetailView(std::shared_ptr<CallLog> log) : LoggingView(std::move(log), "detail") {}
  void renderSampleDetail(const SampleDetailViewModel& viewModel) override { keep(viewModel); }
  void tapBack() {
    send([](SampleDetailViewDelegate& d) { d.didTapBack(); });
  }
};

class FakeLocationMapView final : public LoggingView<LocationMapView, LocationMapViewDelegate, LocationMapViewModel> {
 public:
  explicit FakeLocationMapView(std::shared_ptr<CallLog> log) : LoggingView(std::move(log), "map") {}
  void renderLocationMap(const LocationMapViewModel& viewModel) override { keep(viewModel); }
};

class FakeInviteView final : public LoggingView<FamilyInviteView, FamilyInviteViewDelegate, FamilyInviteViewModel> {
 public:
  explicit FakeInviteView(std::shared_ptr<CallLog> log) : LoggingView(std::move(log), "invite") {}
  void renderFamilyInvite(const FamilyInviteViewModel& viewModel) override { keep(viewModel); }
  void tapClose() {
    send([](FamilyInviteViewDelegate& d) { d.didTapClose(); });
  }
  void tapRetry() {
    send([](FamilyInviteViewDelegate& d) { d.didTapRetry(); });
  }
};

class FakeJoinView final : public LoggingView<JoinFamilyView, JoinFamilyViewDelegate, JoinFamilyViewModel> {
 public:
  explicit FakeJoinView(std::shared_ptr<CallLog> log) : LoggingView(std::move(log), "join") {}
  void renderJoinFamily(const JoinFamilyViewModel& viewModel) override { keep(viewModel); }
  // Holds the last code the unit pushed into the field; it stays nullopt until the unit calls
  // fillCode.
  void fillCode(const std::string& code) override { filledCode = code; }
  void submit(const std::string& code) {
    send([&](JoinFamilyViewDelegate& d) { d.didSubmitCode(code); });
  }
  void tapCancel() {
    send([](JoinFamilyViewDelegate& d) { d.didTapCancel(); });
  }
  void answer(bool join) {
    // true sends didConfirmJoin and false sends didDeclineJoin, so a test answers the join
    // question with a single bool.
    send([join](JoinFamilyViewDelegate& d) { join ? d.didConfirmJoin() : d.didDeclineJoin(); });
  }

  std::optional<std::string> filledCode;
};

class FakeManagePlacesView final
    : public LoggingView<ManagePlacesView, ManagePlacesViewDelegate, ManagePlacesViewModel> {
 public:
  explicit FakeManagePlacesView(std::shared_ptr<CallLog> log) : LoggingView(std::move(log), "places") {}
  void renderManagePlaces(const ManagePlacesViewModel& viewModel) override { keep(viewModel); }
  void tapBack() {
    send([](ManagePlacesViewDelegate& d) { d.didTapBack(); });
  }
  void requestAdd() {
    send([](ManagePlacesViewDelegate& d) { d.didRequestAddPlace(); });
  }
  void create(const Place& place) {
    send([&](ManagePlacesViewDelegate& d) {
      // The draft carries no id or version; only update names the place, and it does so through
      // its id.
      d.didCreatePlace(PlaceDraft{place.name, place.address, place.latitude, place.longitude, place.radiusMeters});
    });
  }
  void update(const Place& place) {
    send([&](ManagePlacesViewDelegate& d) {
      // The id goes alongside the draft, so the version field of a Place given here is not passed
      // to the delegate.
      d.didUpdatePlace(place.id,
                       PlaceDraft{place.name, place.address, place.latitude, place.longitude, place.radiusMeters});
    });
  }
  void remove(const std::string& placeId) {
    send([&](ManagePlacesViewDelegate& d) { d.didDeletePlace(placeId); });
  }
  void tryAgain() {
    send([](ManagePlacesViewDelegate& d) { d.didTapTryAgain(); });
  }
};

using FakeSampleDetailViewFactory = FakeFactoryOf<SampleDetailViewFactory, FakeSampleDetailView>;
using FakeLocationMapViewFactory = FakeFactoryOf<LocationMapViewFactory, FakeLocationMapView>;
using FakeInviteViewFactory = FakeFactoryOf<FamilyInviteViewFactory, FakeInviteView>;
using FakeJoinViewFactory = FakeFactoryOf<JoinFamilyViewFactory, FakeJoinView>;
using FakeManagePlacesViewFactory = FakeFactoryOf<ManagePlacesViewFactory, FakeManagePlacesView>;

// The pages a composite factory made, the last one on screen.
template <class Fake>
class MadeViews {
 public:
  explicit MadeViews(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Each call adds a fresh fake that writes to the same log. Earlier fakes stay in made, so a test
  // can still reach a page that has since been replaced.
  std::shared_ptr<Fake> make() {
    made.push_back(std::make_shared<Fake>(log_));
    return made.back();
  }
  // Returns nullptr before the first make; lastView dereferences this, so it is only valid once
  // the factory has made a view.
  std::shared_ptr<Fake> last() const { return made.empty() ? nullptr : made.back(); }
  std::vector<std::shared_ptr<Fake>> made;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeHouseholdView final : public LoggingView<HouseholdView, HouseholdViewDelegate, HouseholdViewModel> {
 public:
  explicit FakeHouseholdView(std::shared_ptr<CallLog> log) : LoggingView(std::move(log), "household") {}
  void renderHousehold(const HouseholdViewModel& viewModel) override { keep(viewModel); }
  void showInvite(std::shared_ptr<FamilyInviteViewControllable> child) override {
    // A null child logs "showInvite(null)" instead, so a test can tell a real attach from a show
    // that was given nothing.
    note(child ? "showInvite" : "showInvite(null)");
  }
  void hideInvite() override { note("hideInvite"); }
  void showJoin(std::shared_ptr<JoinFamilyViewControllable> child) override {
    note(child ? "showJoin" : "showJoin(null)");
  }
  void hideJoin() override { note("hideJoin"); }

  void tapBack() {
    send([](HouseholdViewDelegate& d) { d.didTapBack(); });
  }
  void tapInvite() {
    send([](HouseholdViewDelegate& d) { d.didTapInvite(); });
  }
  void tapJoin() {
    send([](HouseholdViewDelegate& d) { d.didTapJoin(); });
  }
  void rename(const std::string& name) {
    send([&](HouseholdViewDelegate& d) { d.didRename(name); });
  }
  void removeMember(const std::string& userId) {
    send([&](HouseholdViewDelegate& d) { d.didRemoveMember(userId); });
  }
  void tapLeave() {
    send([](HouseholdViewDelegate& d) { d.didTapLeave(); });
  }
  void tapRetry() {
    send([](HouseholdViewDelegate& d) { d.didTapRetry(); });
  }
};

class FakeHouseholdViewFactory final : public HouseholdViewFactory {
 public:
  // The child factories are made once here and share the same log, so every household page this
  // factory makes hands out the same invite and join factories.
  explicit FakeHouseholdViewFactory(std::shared_ptr<CallLog> log)
      : invite(std::make_shared<FakeInviteViewFactory>(log)),
        join(std::make_shared<FakeJoinViewFactory>(log)),
        pages(log) {}
  // Every create makes a new page; last() then points at it.
  std::shared_ptr<HouseholdView> create() override { return pages.make(); }
  std::shared_ptr<FamilyInviteViewFactory> familyInviteViewFactory() override { return invite; }
  std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() override { return join; }
  std::shared_ptr<FakeHouseholdView> last() const { return pages.last(); }

  std::shared_ptr<FakeInviteViewFactory> invite;
  std::shared_ptr<FakeJoinViewFactory> join;

 private:
  MadeViews<FakeHouseholdView> pages;
};

class FakeSettingsView final : public LoggingView<SettingsView, SettingsViewDelegate, SettingsViewModel> {
 public:
  explicit FakeSettingsView(std::shared_ptr<CallLog> log) : LoggingView(std::move(log), "settings") {}
  void renderSettings(const SettingsViewModel& viewModel) override { keep(viewModel); }
  void showHousehold(std::shared_ptr<HouseholdViewControllable> child) override {
    note(child ? "showHousehold" : "showHousehold(null)");
  }
  void hideHousehold() override { note("hideHousehold"); }
  void showPlaces(std::shared_ptr<ManagePlacesViewControllable> child) override {
    note(child ? "showPlaces" : "showPlaces(null)");
  }
  void hidePlaces() override { note("hidePlaces"); }

  template <class Event>
  void tap(Event event) {
    // Takes a pointer to a no-argument member of SettingsViewDelegate, as in
    // tap(&SettingsViewDelegate::didTapBack), and calls it on the delegate.
    send([&](SettingsViewDelegate& d) { (d.*event)(); });
  }
};

class FakeSettingsViewFactory final : public SettingsViewFactory {
 public:
  explicit FakeSettingsViewFactory(std::shared_ptr<CallLog> log)
      : household(std::make_shared<FakeHouseholdViewFactory>(log)),
        places(std::make_shared<FakeManagePlacesViewFactory>(log)),
        pages(log) {}
  // Each create yields a new settings fake, while the household and places factories stay the same
  // across those pages.
  std::shared_ptr<SettingsView> create() override { return pages.make(); }
  std::shared_ptr<HouseholdViewFactory> householdViewFactory() override { return household; }
  std::shared_ptr<ManagePlacesViewFactory> managePlacesViewFactory() override { return places; }
  std::shared_ptr<FakeSettingsView> last() const { return pages.last(); }

  std::shared_ptr<FakeHouseholdViewFactory> household;
  std::shared_ptr<FakeManagePlacesViewFactory> places;

 private:
  MadeViews<FakeSettingsView> pages;
};

class FakeHomeView final : public LoggingView<HomeView, HomeViewDelegate, HomeViewModel> {
 public:
  explicit FakeHomeView(std::shared_ptr<CallLog> log) : LoggingView(std::move(log), "home") {}
  void renderHome(const HomeViewModel& viewModel) override { keep(viewModel); }
  void showDetail(std::shared_ptr<SampleDetailViewControllable> child) override {
    note(child ? "showDetail" : "showDetail(null)");
  }
  void hideDetail() override { note("hideDetail"); }
  void showLocationMap(std::shared_ptr<LocationMapViewControllable> child) override {
    note(child ? "showLocationMap" : "showLocationMap(null)");
  }
  void hideLocationMap() override { note("hideLocationMap"); }
  void showSettings(std::shared_ptr<SettingsViewControllable> child) override {
    note(child ? "showSettings" : "showSettings(null)");
  }
  void hideSettings() override { note("hideSettings"); }
  void openSystemSettings() override { note("openSystemSettings"); }

  template <class Event, class... Args>
  void act(Event event, Args&&... args) {
    // Like the settings tap, but it forwards arguments too, for home delegate events that take
    // parameters.
    send([&](HomeViewDelegate& d) { (d.*event)(std::forward<Args>(args)...); });
  }
};

class FakeHomeViewFactory final : public HomeViewFactory {
 public:
  // Child factories are built once per home factory, so nested factories such as
  // settings->household persist across every home page it creates.
  explicit FakeHomeViewFactory(std::shared_ptr<CallLog> log)
      : detail(std::make_shared<FakeSampleDetailViewFactory>(log)),
        map(std::make_shared<FakeLocationMapViewFactory>(log)),
        settings(std::make_shared<FakeSettingsViewFactory>(log)),
        pages(log) {}
  std::shared_ptr<HomeView> create() override { return pages.make(); }
  std::shared_ptr<SampleDetailViewFactory> sampleDetailViewFactory() override { return detail; }
  std::shared_ptr<LocationMapViewFactory> locationMapViewFactory() override { return map; }
  std::shared_ptr<SettingsViewFactory> settingsViewFactory() override { return settings; }
  std::shared_ptr<FakeHomeView> last() const { return pages.last(); }

  std::shared_ptr<FakeSampleDetailViewFactory> detail;
  std::shared_ptr<FakeLocationMapViewFactory> map;
  std::shared_ptr<FakeSettingsViewFactory> settings;

 private:
  MadeViews<FakeHomeView> pages;
};

// Everything the pages need from the signed-in part: a session, the crash detector, the location
// service over its own scripted transport and a recording controller, and a client over `api`.
// Each test's fixture is also the dependency of the unit it builds.
class PagesTest : public HouseholdTest {
 protected:
  PagesTest() {
    // The location service is started before the session is set; this order holds for every
    // derived fixture, because the constructor runs before any test body.
    location->start();
    sessions->setSession(Session("ann@example.com", "access", "refresh", "u-ann"));
  }

  std::shared_ptr<AuthenticatedApiClient> client() { return api; }
  // The location service talks over its own FakeApiClient, so its replies are scripted here and
  // not on the transport behind api.
  ScriptedTransport& locationTransport() { return locationApi.transport(); }
  std::shared_ptr<SessionManagerInterface> sessionManager() { return sessions; }
  // The view a page's fake factory made last.
  template <class Factory>
  static auto& lastView(const std::shared_ptr<Factory>& factory) {
    return *factory->last();
  }

  // Declared first, so the fakes in derived fixtures can share it; members initialize in
  // declaration order.
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  // Backed by in-memory key-value and secure stores, so session state lives only as long as the
  // fixture.
  std::shared_ptr<SessionManager> sessions = std::make_shared<SessionManager>(std::make_shared<InMemoryKeyValueStore>(),
                                                                              std::make_shared<InMemorySecureStore>());
  std::shared_ptr<MockCrashDetectionService> crash = std::make_shared<MockCrashDetectionService>();
  FakeApiClient locationApi;
  std::shared_ptr<RecordingLocationController> controller = std::make_shared<RecordingLocationController>();
  // Declared after controller and locationApi because its initializer reads both, and members are
  // initialized in declaration order. The immediate executor is passed as its main executor.
  std::shared_ptr<RealLocationService> location =
      std::make_shared<RealLocationService>(controller, locationApi.authenticated(), MainExecutor::immediate());
};

// Home built over the fixture's services, with fake views for home and every page below it.
class HomeFixture : public PagesTest, public HomeDependency {
 protected:
  // The fixture is its own HomeDependency, and every service it returns is one of the PagesTest
  // fields.
  std::shared_ptr<HomeViewFactory> homeViewFactory() const override { return views; }
  std::shared_ptr<SessionManagerInterface> sessionManager() const override { return sessions; }
  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService() const override { return crash; }
  std::shared_ptr<LocationServiceInterface> locationService() const override { return location; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return api; }

  void mountHome(std::weak_ptr<HomeListener> listener) {
    // The fixture hands itself over as the dependency, so it has to outlive the router; TearDown
    // unmounts the router before the fixture goes away.
    router = HomeBuilder({std::shared_ptr<void>(), static_cast<HomeDependency*>(this)}).build(std::move(listener));
    mount(*router);
    // Settles after mounting, so the loads started on activation have finished before the test
    // reads renders.
    settle();
  }
  void TearDown() override {
    // Only unmounts when mountHome ran, so a test that never mounts tears down without touching a
    // router.
    if (router) unmount(*router);
  }
  FakeHomeView& view() { return lastView(views); }
  // Reads the newest render of the newest home page; the renders must not be empty when this is
  // called.
  const HomeViewModel& shown() { return view().renders.last(); }
  template <class Event, class... Args>
  void act(Event event, Args&&... args) {
    view().act(event, std::forward<Args>(args)...);
  }

  std::shared_ptr<FakeHomeViewFactory> views = std::make_shared<FakeHomeViewFactory>(log);
  std::shared_ptr<HomeRouting> router;
};

// The location service's answers, as the polling loop and the place reload read them.
std::string placesAnswer(const std::vector<Place>& places);
std::string membersAnswer(const std::vector<HouseholdMember>& members);
std::string familyAnswer(const Family& family);

}  // namespace pelmora::testing
