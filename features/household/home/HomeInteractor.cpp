/*
 * Runs the home screen: the dashboard of budget, calendar and groceries, and the household map
 * with its member trails and places. didBecomeActive presents the welcome and the map state and
 * starts a dashboard load. It also launches collectors on the location service's permission,
 * household and read-state streams in the active scope, and each handler updates the presenter as
 * values arrive. The dashboard reads its services one after another, composes its texts with
 * composeDashboard, presents them, and releases a single waiter after the first load. Trail loads
 * are numbered by trailTicket_ so only the latest answer is shown, and place edits go through
 * placeEditor_ in the active scope.
 */
#include "features/household/home/HomeInteractor.h"

#include "features/household/home/HomeDashboard.h"
#include "platform/async/Attempt.h"

#include <utility>

namespace pelmora {

namespace {

// Shown while the map's positions or places could not be read; kAlertsNotLoaded does the same for
// the alerts list.
constexpr const char* kMapNotLoaded = "Your family's locations couldn't be loaded.";
constexpr const char* kAlertsNotLoaded = "Arrivals and departures couldn't be loaded.";

// Maps the platform's authorization onto the three states the view draws: not yet asked primes,
// refused or restricted is denied, and either grant is granted.
LocationPermissionState permissionOf(LocationAuthStatus status) {
  switch (status) {
    case LocationAuthStatus::NOT_DETERMINED:
      return LocationPermissionState::PRIMING;
    case LocationAuthStatus::DENIED:
    case LocationAuthStatus::RESTRICTED:
      return LocationPermissionState::DENIED;
    case LocationAuthStatus::WHEN_IN_USE:
    case LocationAuthStatus::ALWAYS:
      return LocationPermissionState::GRANTED;
  }
  // Reached only by a value outside the listed enumerators, which is then treated as not yet
  // asked.
  return LocationPermissionState::PRIMING;
}

}  // namespace

HomeInteractor::HomeInteractor(std::shared_ptr<HomePresentable> presenter,
                               std::shared_ptr<SessionManagerInterface> sessionManager,
                               std::shared_ptr<LocationServiceInterface> locationService,
                               std::shared_ptr<BudgetServiceInterface> budgetService,
                               std::shared_ptr<CalendarServiceInterface> calendarService,
                               std::shared_ptr<GroceriesServiceInterface> groceriesService,
                               std::shared_ptr<FamilyServiceInterface> familyService,
                               std::shared_ptr<const Clock> clock)
    : PresentableInteractor(std::move(presenter)),
      sessionManager_(std::move(sessionManager)),
      locationService_(locationService),
      budgetService_(std::move(budgetService)),
      calendarService_(std::move(calendarService)),
      groceriesService_(std::move(groceriesService)),
      familyService_(std::move(familyService)),
      clock_(std::move(clock)),
      placeEditor_(locationService) {}

void HomeInteractor::didBecomeActive() {
  placeEditor_.reset();
  // A retry cancelled with the last activation is over.
  retryingHousehold_ = false;
  std::optional<std::string> email;
  if (auto session = sessionManager_->currentSession()) email = session->email;
  // The welcome and the map state go out before the dashboard starts, so home is drawn before any
  // service answers.
  presenter()->presentWelcome(email);
  presenter()->presentMapExpanded(mapExpanded_);
  loadDashboard();
  // Each collector calls back into this interactor from the active scope; the permission handler
  // also starts tracking once access is granted.
  activeScope().launch(
      locationService_->authStatus().collect([this](LocationAuthStatus status) { onAuthStatus(status); }));
  activeScope().launch(locationService_->household().collect([this](Household household) { onHousehold(household); }));
  activeScope().launch(locationService_->householdReads().collect([this](HouseholdReads reads) { onReads(reads); }));
}

// Dashboard.

void HomeInteractor::loadDashboard() {
  // Nothing is launched while inactive, so popToRoot on an inactive home starts no load.
  if (!isActive()) return;
  activeScope().launch(runDashboard());
}

Task<void> HomeInteractor::runDashboard() {
  // One request after another; each failure leaves its empty value, marked as failed, and the next
  // still runs.
  DashboardData data;
  Attempt<BudgetSummary> summary = co_await attempt(budgetService_->summary(std::nullopt).first());
  // A failed summary becomes nothing, which composeDashboard shows as the budget's failure text.
  data.summary = std::move(summary).toOptional();
  Attempt<std::vector<CalendarEvent>> events = co_await attempt(calendarService_->upcoming());
  data.eventsFailed = !events.succeeded();
  data.events = std::move(events).valueOr(std::vector<CalendarEvent>());
  Attempt<std::vector<GroceryItem>> items = co_await attempt(groceriesService_->fetch());
  data.itemsFailed = !items.succeeded();
  data.items = std::move(items).valueOr(std::vector<GroceryItem>());
  Attempt<std::vector<Transaction>> transactions =
      co_await attempt(budgetService_->transactions(std::nullopt, kTransactionLimit).first());
  // Transactions get no failure flag: a failed fetch only leaves the feed without them.
  data.transactions = std::move(transactions).valueOr(std::vector<Transaction>());
  // The map's markers are only those who shared a position; the family card counts everyone.
  // Not known when the household cannot be read: the card then leaves the count out. Read before
  // anything is presented, so the first picture of home is already the whole of it.
  std::optional<Family> family = (co_await attempt(familyService_->family())).toOptional();
  // The clock is read after every await, so events are judged over against the time of
  // presentation, not the time of the first request.
  data.now = LocalDateTime::now(*clock_);
  DashboardTexts texts = composeDashboard(data);
  // Sent before the dashboard only when the family was read; otherwise the count already in the
  // view model stays as it was.
  if (family) presenter()->presentMemberCount(family->memberCount());
  presenter()->presentDashboard(texts.greeting, texts.budget, texts.groceries, texts.calendar, texts.activity);
  // Later loads stop here: the first-load signal fires once per interactor.
  if (firstLoadPresented_) co_return;
  firstLoadPresented_ = true;
  // exchange clears the stored waiter before it runs, so it is called at most once even if it
  // starts another load.
  if (auto waiter = std::exchange(firstLoadWaiter_, nullptr)) waiter();
}

void HomeInteractor::whenFirstLoadPresented(std::function<void()> presented) {
  // After the first load the callback runs at once. Before it, only one waiter is held, and a
  // later call replaces an earlier one.
  if (firstLoadPresented_) {
    presented();
    return;
  }
  firstLoadWaiter_ = std::move(presented);
}

// Tab and children.

void HomeInteractor::popToRoot() {
  // Collapses the map and leaves every child before reloading, so the return lands on a fresh
  // dashboard. Without a router, only the collapse and the reload happen.
  setMapExpanded(false);
  if (auto routing = router()) {
    routing->routeAwayFromDetail();
    routing->routeAwayFromLocationMap();
    routing->routeAwayFromSettings();
  }
  loadDashboard();
}

void HomeInteractor::openSettings() {
  if (auto routing = router()) routing->routeToSettings();
}

void HomeInteractor::closeSettings() {
  if (auto routing = router()) routing->routeAwayFromSettings();
}

void HomeInteractor::openDetail() {
  if (auto routing = router()) routing->routeToDetail();
}

void HomeInteractor::closeDetail() {
  if (auto routing = router()) routing->routeAwayFromDetail();
}

void HomeInteractor::didRequestClose(SampleDetailInteractable&) { closeDetail(); }

void HomeInteractor::didRequestClose(SettingsInteractable&) { closeSettings(); }

// Settings stays attached: main answers by replacing or removing the whole home unit.
void HomeInteractor::didRequestSignOut(SettingsInteractable&) { forward(&HomeListener::didRequestLogout, *this); }

void HomeInteractor::didRequestDeleteAccount(SettingsInteractable&, std::weak_ptr<AccountDeletionReply> reply) {
  // The reply handle is passed on as the weak pointer it arrived as.
  forward(&HomeListener::didRequestDeleteAccount, *this, std::move(reply));
}

void HomeInteractor::didChangeHousehold(SettingsInteractable&) { forward(&HomeListener::didChangeHousehold, *this); }

// Location and map.

void HomeInteractor::onAuthStatus(LocationAuthStatus status) {
  presenter()->presentLocationPermission(permissionOf(status));
  // Tracking starts on both grants, and again on each granted value the stream sends.
  if (status == LocationAuthStatus::WHEN_IN_USE || status == LocationAuthStatus::ALWAYS) {
    locationService_->startTracking();
  }
}

void HomeInteractor::onHousehold(const Household& household) {
  // Kept so memberName can label trails with the latest members' names.
  lastHousehold_ = household;
  presenter()->presentHousehold(household);
}

// Only a list never read is told: once read, a failed refresh keeps the copy shown, as it should.
void HomeInteractor::onReads(const HouseholdReads& reads) {
  // The map counts as failing when either its positions or its places failed. Only a change of
  // that state is presented, in either direction.
  const bool mapFailing = reads.positions == ListRead::failed || reads.places == ListRead::failed;
  if (mapFailing != mapFailing_) {
    mapFailing_ = mapFailing;
    presenter()->presentMapLoadFailure(mapFailing ? std::optional<std::string>(kMapNotLoaded) : std::nullopt);
  }
  const bool alertsFailing = reads.alerts == ListRead::failed;
  // The alerts state is sent on every read; the presenter drops a message equal to the one already
  // shown.
  presenter()->presentAlertsLoadFailure(alertsFailing ? std::optional<std::string>(kAlertsNotLoaded) : std::nullopt);
}

void HomeInteractor::retryHousehold() {
  // Ignored when inactive, when the map is not failing, or while a retry is running, so repeated
  // taps launch one refresh.
  if (!isActive() || !mapFailing_ || retryingHousehold_) return;
  retryingHousehold_ = true;
  activeScope().launch(runRetryHousehold());
}

Task<void> HomeInteractor::runRetryHousehold() {
  co_await locationService_->refreshHousehold();
  // Cleared before the result is read, so a tap after a failed retry can start another.
  retryingHousehold_ = false;
  // Failed again: the state read the same, so nothing else says it; it is said again here.
  HouseholdReads reads = locationService_->householdReads().value();
  if (reads.positions == ListRead::failed || reads.places == ListRead::failed) {
    // The presenter counts each message it gets, so the view can tell the failure again even
    // though the text is the same.
    presenter()->presentMapLoadFailure(kMapNotLoaded);
  }
}

void HomeInteractor::enableLocation() {
  // Asks for permission and starts tracking in one step; the status stream also starts tracking
  // once a grant arrives.
  locationService_->requestAuthorization();
  locationService_->startTracking();
}

void HomeInteractor::openSystemSettings() {
  if (auto routing = router()) routing->routeToSystemSettings();
}

void HomeInteractor::setMapExpanded(bool expanded) {
  // Stored so the next activation presents the same state.
  mapExpanded_ = expanded;
  presenter()->presentMapExpanded(expanded);
}

void HomeInteractor::expandMap() { setMapExpanded(true); }

void HomeInteractor::collapseMap() { setMapExpanded(false); }

void HomeInteractor::presentCenter(MapCenterKind kind, double latitude, double longitude) {
  // Every command gets a new number, so two equal centerings, such as the same button tapped
  // twice, still differ for the view.
  ++centerCounter_;
  presenter()->presentMapCenter(MapCenterCommand{centerCounter_, kind, latitude, longitude});
}

void HomeInteractor::centerOnMe() {
  std::optional<DeviceLocation> location = locationService_->myLocation().value();
  // Nothing happens until the service has a device location.
  if (!location) return;
  presentCenter(MapCenterKind::ME, location->latitude, location->longitude);
}

// Fitting everyone carries zero for both coordinates.
void HomeInteractor::fitAll() { presentCenter(MapCenterKind::ALL, 0.0, 0.0); }

std::string HomeInteractor::memberName(const std::string& memberId) const {
  // Without a household read yet, or for an id not among its members, the fallback name is used.
  if (!lastHousehold_) return kUnnamedMember;
  for (const HouseholdMember& member : lastHousehold_->members) {
    if (member.id == memberId) return member.name;
  }
  return kUnnamedMember;
}

void HomeInteractor::selectMember(const std::string& memberId) {
  // Tapping the selected member again either retries a failed trail or clears the trail; tapping
  // another member selects that member and loads their trail.
  if (selectedMemberId_ == memberId) {
    // The member whose trail could not be read: selecting them again is the way to try again.
    if (trailFailed_) {
      loadTrail(memberId);
      return;
    }
    clearTrail();
    return;
  }
  selectedMemberId_ = memberId;
  loadTrail(memberId);
}

void HomeInteractor::loadTrail(const std::string& memberId) {
  // A new ticket comes first, so an answer still on its way for any earlier load is dropped.
  ++trailTicket_;
  trailFailed_ = false;
  // For kMeId, the device user's own id is used; without one there is no history to read, and the
  // trail is cleared.
  std::optional<std::string> historyId = memberId == kMeId ? locationService_->myUserId() : memberId;
  if (!historyId) {
    clearTrail();
    return;
  }
  // The selection and the ticket are already updated, so an inactive home keeps the choice but
  // loads nothing.
  if (!isActive()) return;
  activeScope().launch(runTrail(trailTicket_, memberId, memberName(memberId), std::move(*historyId)));
}

// Arguments are taken by value so they live in the coroutine frame across the await.
Task<void> HomeInteractor::runTrail(std::uint64_t ticket, std::string memberId, std::string memberName,
                                    std::string historyId) {
  Attempt<std::vector<TrailPoint>> history = co_await attempt(locationService_->memberHistory(std::move(historyId)));
  std::optional<std::vector<TrailPoint>> points = std::move(history).toOptional();
  // Dropped, read or not, when the selection was cleared, moved on or loaded again meanwhile.
  if (ticket != trailTicket_) co_return;
  MemberTrail trail;
  trail.memberId = std::move(memberId);
  trail.memberName = std::move(memberName);
  // A trail never read is said as such, never drawn as someone who has not moved.
  trailFailed_ = !points;
  if (points) {
    trail.points = std::move(*points);
  } else {
    // The failure text uses the name that was current when the load started.
    trail.loadFailure = trailFailure(trail.memberId, trail.memberName);
  }
  presenter()->presentTrail(trail);
}

std::string HomeInteractor::trailFailure(const std::string& memberId, const std::string& name) {
  // Three wordings: the device user gets "Your trail…", an unknown or empty name gets a generic
  // one, and a known name gives "Alex's trail couldn't be loaded.".
  if (memberId == kMeId) return "Your trail couldn't be loaded.";
  if (name == kUnnamedMember || name.empty()) return "This member's trail couldn't be loaded.";
  return name + "'s trail couldn't be loaded.";
}

void HomeInteractor::clearTrail() {
  // The ticket moves on, so a load still in flight is dropped instead of redrawing the cleared
  // trail.
  ++trailTicket_;
  trailFailed_ = false;
  selectedMemberId_.reset();
  presenter()->presentTrail(std::nullopt);
}

void HomeInteractor::requestAddPlace() {
  // A new picker: its Save goes out even while an earlier picker's place is on its way.
  placeEditor_.beginForm();
  presenter()->presentBeginAddPlace();
}

void HomeInteractor::createPlace(const std::string& name, const std::optional<std::string>& address, double latitude,
                                 double longitude, std::int32_t radiusMeters) {
  // Edits need the active scope, so nothing is sent while inactive.
  if (!isActive()) return;
  placeEditor_.create(activeScope(), PlaceDraft{name, address, latitude, longitude, radiusMeters});
}

void HomeInteractor::updatePlace(const std::string& placeId, const std::string& name,
                                 const std::optional<std::string>& address, double latitude, double longitude,
                                 std::int32_t radiusMeters) {
  if (!isActive()) return;
  placeEditor_.update(activeScope(), placeId, PlaceDraft{name, address, latitude, longitude, radiusMeters});
}

void HomeInteractor::deletePlace(const std::string& placeId) {
  if (!isActive()) return;
  placeEditor_.remove(activeScope(), placeId);
}

}  // namespace pelmora
