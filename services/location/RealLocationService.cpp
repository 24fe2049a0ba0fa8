#include "services/location/RealLocationService.h"

#include "platform/async/CancellationError.h"
#include "platform/async/Delay.h"
#include "platform/async/StateStream.h"
#include "platform/async/SupervisorScope.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonText.h"
#include "services/api/ApiRequest.h"
#include "services/api/ServiceError.h"
#include "services/location/LocationDtos.h"
#include "services/location/LocationUploadThrottle.h"
#include "services/api/UrlEncoding.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace pelmora {

namespace {

// A failure of one read or upload must not end the loop or reach anyone. A cancellation still ends
// the task, and a cancelled task starts no further request whatever the transport does.
Task<void> ignoringFailure(Task<void> task) {
  co_await ensureActive();
  try {
    co_await std::move(task);
  } catch (const CancellationError&) {
    throw;
  } catch (...) {
  }
}

// The member that stands for this device on the map.
HouseholdMember meMember(const DeviceLocation& location) {
  return HouseholdMember("me", "You", "Y", location.latitude, location.longitude, "You");
}

// The place a success's answer carries, with the state the service gave it; nothing when the body
// holds none.
std::optional<Place> storedPlace(const std::string& body) {
  try {
    return readJson<PlaceDto>(body).toPlace();
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

// This device's own member always comes last.
std::vector<HouseholdMember> withMe(const std::vector<HouseholdMember>& members,
                                    const std::optional<DeviceLocation>& location) {
  if (!location) return members;
  std::vector<HouseholdMember> all = members;
  all.push_back(meMember(*location));
  return all;
}

}  // namespace

// Everything the background tasks touch. Each task holds the core, so it outlives the service
// object for as long as a task still runs. The core is also the listener the controller is given:
// the controller holds it weakly, and it stops hearing reports once the core is gone.
class RealLocationService::Core final : public LocationUpdatesListener,
                                        public std::enable_shared_from_this<RealLocationService::Core> {
 public:
  Core(std::shared_ptr<AuthenticatedApiClient> api, Executor& executor) : api(std::move(api)), scope(executor) {}

  void onDeviceLocation(double latitude, double longitude, double speedMetersPerSecond,
                        std::int64_t timestampMillis) override {
    // A negative speed means none; NaN is kept as it came.
    std::optional<double> speed;
    if (!(speedMetersPerSecond < 0)) speed = speedMetersPerSecond;
    DeviceLocation location(latitude, longitude, speed, timestampMillis);
    myLocationState.set(location);
    if (!throttle.admit(location)) return;
    scope.launch(ignoringFailure(pushLocation(shared_from_this(), location)));
  }

  void onAuthStatus(LocationAuthStatus status) override { authStatusState.set(status); }

  std::optional<std::string> userId() const {
    std::lock_guard lock(userIdMutex);
    return myUserId;
  }

  static Task<void> pollLoop(std::shared_ptr<Core> core);
  static Task<void> readHousehold(std::shared_ptr<Core> core);
  static Task<void> noting(std::shared_ptr<Core> core, ListRead HouseholdReads::*list, Task<void> read);
  static Task<void> pushLocation(std::shared_ptr<Core> core, DeviceLocation location);
  static Task<void> fetchHousehold(std::shared_ptr<Core> core);
  static Task<void> fetchPlaces(std::shared_ptr<Core> core);
  static Task<void> fetchGeofenceEvents(std::shared_ptr<Core> core);
  static Task<std::optional<Place>> editPlace(std::shared_ptr<Core> core, HttpRequest request, std::string fallback,
                                              bool goneIsDone = false);
  static Task<Place> keepPlace(std::shared_ptr<Core> core, HttpRequest request, Place sent);
  static Task<void> removePlace(std::shared_ptr<Core> core, HttpRequest request);
  static Task<std::vector<TrailPoint>> history(std::shared_ptr<Core> core, std::string userId);

  const std::shared_ptr<AuthenticatedApiClient> api;
  SupervisorScope scope;
  StateStream<LocationAuthStatus> authStatusState{LocationAuthStatus::NOT_DETERMINED};
  StateStream<std::optional<DeviceLocation>> myLocationState{std::nullopt};
  StateStream<std::vector<HouseholdMember>> membersState;
  StateStream<std::vector<Place>> placesState;
  StateStream<std::vector<LocationAlert>> alertsState;
  StateStream<HouseholdReads> readsState;
  LocationUploadThrottle throttle;

  // A list once read stays read; one never read is failed after a read that failed.
  void noteRead(ListRead HouseholdReads::*list, bool succeeded) {
    std::lock_guard lock(readsMutex);
    HouseholdReads reads = readsState.value();
    if (reads.*list == ListRead::read) return;
    reads.*list = succeeded ? ListRead::read : ListRead::failed;
    readsState.set(reads);
  }

 private:
  void setUserId(std::string id) {
    std::lock_guard lock(userIdMutex);
    myUserId = std::move(id);
  }

  // Places are read by the polling loop on the pool and by the reload after an edit on the
  // caller's side. Each read takes a ticket when it is sent, and an answer older than one already
  // shown is dropped, so a slow poll cannot bring back the list from before an edit.
  std::uint64_t takePlacesTicket() {
    std::lock_guard lock(placesMutex);
    return ++placesIssued;
  }
  void applyPlaces(std::uint64_t ticket, std::vector<Place> list) {
    // Held across set(): from inside a task set() only queues the collectors it wakes, and the
    // lock is recursive for a collector that would run in place and reload at once.
    std::lock_guard lock(placesMutex);
    if (ticket < placesApplied) return;
    placesApplied = ticket;
    placesState.set(std::move(list));
  }
  // The place as the service stored it replaces its older copy in the list at once, newer than any
  // read still on its way: should the reload after it fail, the next change from the list still
  // names the state the service gave it. A new place waits for the reload, so a list never read
  // does not show it alone.
  void keepStored(const Place& stored) {
    std::lock_guard lock(placesMutex);
    std::vector<Place> list = placesState.value();
    auto found = std::ranges::find(list, stored.id, &Place::id);
    if (found == list.end()) return;
    *found = stored;
    placesApplied = ++placesIssued;
    placesState.set(std::move(list));
  }

  std::mutex readsMutex;
  mutable std::mutex userIdMutex;
  std::optional<std::string> myUserId;
  std::recursive_mutex placesMutex;
  std::uint64_t placesIssued = 0;
  std::uint64_t placesApplied = 0;
};

Task<void> RealLocationService::Core::pollLoop(std::shared_ptr<Core> core) {
  // Each read checks first that the task is still active, so no pass starts once it is cancelled.
  for (;;) {
    co_await readHousehold(core);
    co_await delay(kPollPeriodMillis);
  }
}

// A failed read keeps the copy already shown; householdReads() tells a list never read apart.
Task<void> RealLocationService::Core::readHousehold(std::shared_ptr<Core> core) {
  co_await ignoringFailure(noting(core, &HouseholdReads::positions, fetchHousehold(core)));
  co_await ignoringFailure(noting(core, &HouseholdReads::places, fetchPlaces(core)));
  co_await ignoringFailure(noting(core, &HouseholdReads::alerts, fetchGeofenceEvents(core)));
}

Task<void> RealLocationService::Core::noting(std::shared_ptr<Core> core, ListRead HouseholdReads::*list,
                                             Task<void> read) {
  try {
    co_await std::move(read);
  } catch (const CancellationError&) {
    throw;
  } catch (...) {
    core->noteRead(list, false);
    throw;
  }
  core->noteRead(list, true);
}

Task<void> RealLocationService::Core::pushLocation(std::shared_ptr<Core> core, DeviceLocation location) {
  // The answer is not examined: the throttle has already moved on.
  co_await sendTo(core->api, HttpMethod::Post, "/location", writeJson(UpsertLocationBody::from(location)));
}

Task<void> RealLocationService::Core::fetchHousehold(std::shared_ptr<Core> core) {
  HttpResponse response = co_await sendTo(core->api, HttpMethod::Get, "/household/locations");
  // A refusal is a read that failed, never a household where nobody shares a position.
  if (response.status != 200) throw failure(*core->api, response, "Couldn't load the family's locations");
  auto rows = readJson<std::vector<MemberLocationDto>>(response.body);
  std::optional<std::string> me;
  std::vector<HouseholdMember> others;
  for (const MemberLocationDto& row : rows) {
    if (!row.isYou) {
      others.push_back(row.toMember());
    } else if (!me) {
      me = row.userId;
    }
  }
  // The id goes first, so a collector that sees the new members can already read it.
  if (me) core->setUserId(std::move(*me));
  core->membersState.set(std::move(others));
}

Task<void> RealLocationService::Core::fetchPlaces(std::shared_ptr<Core> core) {
  std::uint64_t ticket = core->takePlacesTicket();
  HttpResponse response = co_await sendTo(core->api, HttpMethod::Get, "/places");
  // A refusal is a load that failed, never an answer that the household has no places: the page
  // that asked says so and offers to try again, and the places kept stay as they were.
  if (response.status != 200) throw failure(*core->api, response, "Couldn't load the places");
  auto rows = readJson<std::vector<PlaceDto>>(response.body);
  std::vector<Place> list;
  list.reserve(rows.size());
  for (const PlaceDto& row : rows) list.push_back(row.toPlace());
  core->applyPlaces(ticket, std::move(list));
}

Task<void> RealLocationService::Core::fetchGeofenceEvents(std::shared_ptr<Core> core) {
  HttpResponse response = co_await sendTo(core->api, HttpMethod::Get, "/household/geofence-events");
  if (response.status != 200) throw failure(*core->api, response, "Couldn't load the arrivals and departures");
  auto rows = readJson<std::vector<GeofenceEventDto>>(response.body);
  std::vector<LocationAlert> list;
  list.reserve(rows.size());
  for (const GeofenceEventDto& row : rows) list.push_back(row.toAlert());
  core->alertsState.set(std::move(list));
}

Task<std::optional<Place>> RealLocationService::Core::editPlace(std::shared_ptr<Core> core, HttpRequest request,
                                                                std::string fallback, bool goneIsDone) {
  // A request that got no answer reaches the caller at once and skips the reload. Any answer,
  // refusal too, is followed by a reload, so the places shown are the ones the service holds; a
  // refusal then reaches the caller with the service's reason. A success yields the place its
  // answer carries, if any.
  const HttpMethod method = request.method;
  HttpResponse response = co_await core->api->http().send(std::move(request));
  // Refused for a household the member has left: there is nothing of theirs to reload, and the
  // page that sent it says why before the screens move on.
  noteHouseholdRefusal(*core->api, method, response);
  if (refusedAsNotMember(response)) throw failure(*core->api, response, fallback);
  const bool succeeded = response.status >= 200 && response.status <= 299;
  std::optional<Place> stored = succeeded ? storedPlace(response.body) : std::nullopt;
  if (stored) core->keepStored(*stored);
  co_await ignoringFailure(fetchPlaces(core));
  if (succeeded) co_return stored;
  ServiceError refused = failure(*core->api, response, fallback);
  // A place another member deleted first is gone, as a delete asked.
  if (!(goneIsDone && refused.gone())) throw refused;
  co_return std::nullopt;
}

// A success without a place (a service that sends only the status) still saved it: the place as
// sent, naming no state, and the next change is served as before.
Task<Place> RealLocationService::Core::keepPlace(std::shared_ptr<Core> core, HttpRequest request, Place sent) {
  std::optional<Place> stored = co_await editPlace(std::move(core), std::move(request), "Couldn't save the place");
  if (stored) co_return std::move(*stored);
  co_return sent;
}

Task<void> RealLocationService::Core::removePlace(std::shared_ptr<Core> core, HttpRequest request) {
  co_await editPlace(std::move(core), std::move(request), "Couldn't delete the place", true);
}

Task<std::vector<TrailPoint>> RealLocationService::Core::history(std::shared_ptr<Core> core, std::string userId) {
  HttpResponse response =
      co_await sendTo(core->api, HttpMethod::Get, "/household/members/" + encodePathSegment(userId) + "/history");
  // A refusal (a member no longer in the household too) is a trail that could not be read, never
  // one with no points: the map says so rather than showing someone who has not moved.
  if (response.status != 200) throw failure(*core->api, response, "Couldn't load the trail");
  std::vector<TrailPoint> trail;
  auto rows = readJson<std::vector<HistoryPointDto>>(response.body);
  trail.reserve(rows.size());
  for (const HistoryPointDto& row : rows) trail.push_back(row.toTrailPoint());
  co_return trail;
}

RealLocationService::RealLocationService(std::shared_ptr<LocationController> controller,
                                         std::shared_ptr<AuthenticatedApiClient> api, Executor& executor)
    : controller_(std::move(controller)), core_(std::make_shared<Core>(std::move(api), executor)) {}

RealLocationService::~RealLocationService() {
  // Tasks still in flight end at their next suspension point, holding the core until then.
  core_->scope.cancel();
}

Flow<std::vector<HouseholdMember>> RealLocationService::members() const {
  return combine(core_->membersState.flow(), core_->myLocationState.flow(), withMe);
}

Flow<Household> RealLocationService::household() const {
  using Members = std::vector<HouseholdMember>;
  using Places = std::vector<Place>;
  auto withPlaces = combine(members(), core_->placesState.flow(),
                            [](const Members& members, const Places& places) { return std::pair(members, places); });
  return combine(withPlaces, core_->alertsState.flow(),
                 [](const std::pair<Members, Places>& both, const std::vector<LocationAlert>& alerts) {
                   return Household(both.first, both.second, alerts);
                 });
}

StateView<HouseholdReads> RealLocationService::householdReads() const { return core_->readsState.view(); }

Task<void> RealLocationService::refreshHousehold() { return Core::readHousehold(core_); }

StateView<LocationAuthStatus> RealLocationService::authStatus() const { return core_->authStatusState.view(); }

StateView<std::optional<DeviceLocation>> RealLocationService::myLocation() const {
  return core_->myLocationState.view();
}

void RealLocationService::requestAuthorization() { controller_->requestAuthorization(); }

void RealLocationService::start() { controller_->setListener(core_); }

void RealLocationService::startTracking() {
  controller_->startUpdating();
  if (trackingTask_) return;
  trackingTask_ = core_->scope.launch(Core::pollLoop(core_));
}

void RealLocationService::stopTracking() {
  controller_->stopUpdating();
  if (!trackingTask_) return;
  trackingTask_->cancel();
  trackingTask_.reset();
}

void RealLocationService::shutdown() {
  controller_->setListener({});
  controller_->stopMonitoring();
  trackingTask_.reset();
  core_->scope.cancel();
}

Task<Place> RealLocationService::createPlace(std::string name, std::optional<std::string> address, double latitude,
                                             double longitude, std::int32_t radiusMeters) {
  CreatePlaceBody body(name, address, latitude, longitude, radiusMeters);
  Place sent("", std::move(name), std::move(address), latitude, longitude, radiusMeters);
  return Core::keepPlace(
      core_,
      HttpRequest(HttpMethod::Post, core_->api->url(inShownHousehold(*core_->api, "/places")), {}, writeJson(body)),
      std::move(sent));
}

Task<Place> RealLocationService::updatePlace(std::string placeId, std::string name, std::optional<std::string> address,
                                             double latitude, double longitude, std::int32_t radiusMeters,
                                             std::int64_t seenVersion) {
  CreatePlaceBody body(name, address, latitude, longitude, radiusMeters);
  body.version = seenVersion;
  std::string url = core_->api->url(inShownHousehold(*core_->api, "/places/" + encodePathSegment(placeId)));
  Place sent(std::move(placeId), std::move(name), std::move(address), latitude, longitude, radiusMeters);
  return Core::keepPlace(core_, HttpRequest(HttpMethod::Patch, std::move(url), {}, writeJson(body)), std::move(sent));
}

Task<void> RealLocationService::deletePlace(std::string placeId, std::int64_t seenVersion) {
  std::string url = core_->api->url(
      inShownHousehold(*core_->api, withSeenVersion("/places/" + encodePathSegment(placeId), seenVersion)));
  return Core::removePlace(core_, HttpRequest(HttpMethod::Delete, std::move(url)));
}

Flow<std::vector<Place>> RealLocationService::places() const { return core_->placesState.flow(); }

Task<void> RealLocationService::refreshPlaces() {
  return Core::noting(core_, &HouseholdReads::places, Core::fetchPlaces(core_));
}

Task<std::vector<TrailPoint>> RealLocationService::memberHistory(std::string userId) {
  return Core::history(core_, std::move(userId));
}

std::optional<std::string> RealLocationService::myUserId() const { return core_->userId(); }

void RealLocationService::onDeviceLocation(double latitude, double longitude, double speedMetersPerSecond,
                                           std::int64_t timestampMillis) {
  core_->onDeviceLocation(latitude, longitude, speedMetersPerSecond, timestampMillis);
}

void RealLocationService::onAuthStatus(LocationAuthStatus status) { core_->onAuthStatus(status); }

}  // namespace pelmora
