/*
 * Takes members' position uploads and serves the household's geofenced places. An upload is
 * range-checked and handed to the store, which keeps it in the member's history and records any
 * place it enters or leaves. Place handlers read a whole place from the body and check the
 * household's place bound before adding. Edits and deletes go through the shared record routes,
 * which kPlaces ties to the store's place calls.
 */
#include "server/api/Bounds.h"
#include "server/api/Call.h"
#include "server/api/HouseholdApi.h"
#include "server/api/RecordJson.h"
#include "server/api/RecordRoutes.h"
#include "server/api/WireIds.h"
#include "server/api/WireText.h"

#include <string>
#include <utility>

namespace pelmora::server {

namespace {

constexpr int kMaxRadiusMeters = 50000;
constexpr std::int64_t kLatestTimestampMs = 253402300799999;  // 9999-12-31T23:59:59.999Z

// The bounds are inclusive: latitude 90 and longitude -180 pass, while 90.0001 is refused with
// 422.
void checkCoordinates(double latitude, double longitude) {
  if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
    throw Refusal(422, "The position is not on the map.");
}

// Every field is read before any is checked. The radius is read as a 64-bit integer and
// range-checked before it is narrowed to int, so 3000000000 is refused rather than wrapped.
PlaceRecord readPlace(const RequestBody& body) {
  PlaceRecord place;
  place.name = boundedText(trim(body.text("name")), bounds::kPlaceName, "place's name");
  place.address = body.optionalText("address");
  if (place.address) place.address = boundedText(std::move(*place.address), bounds::kPlaceAddress, "address");
  place.latitude = body.number("latitude");
  place.longitude = body.number("longitude");
  std::int64_t radius = body.integer("radiusMeters");
  if (place.name.empty()) throw Refusal(422, "Give the place a name.");
  checkCoordinates(place.latitude, place.longitude);
  if (radius < 1 || radius > kMaxRadiusMeters) throw Refusal(422, "The radius must be from 1 to 50000 metres.");
  place.radiusMeters = static_cast<int>(radius);
  return place;
}

const RecordKind<PlaceRecord> kPlaces{kIdPrefixPlace,
                                      &HouseholdStore::place,
                                      &HouseholdStore::updatePlace,
                                      &HouseholdStore::deletePlace,
                                      "That place no longer exists.",
                                      "Someone changed this place since you opened it."};

}  // namespace

Reply HouseholdApi::uploadLocation(Call& call) {
  const RequestBody& body = call.body();
  // A missing timestampMs falls back to the store clock's now. A timestamp that is given is
  // range-checked below, so 0 passes and -1 is refused.
  PositionRecord position{body.number("latitude"), body.number("longitude"), body.optionalNumber("speedMps"),
                          body.optionalInteger("timestampMs").value_or(call.store->now())};
  checkCoordinates(position.latitude, position.longitude);
  // A missing speed passes. Only a given negative speed is refused.
  if (position.speedMps && *position.speedMps < 0) throw Refusal(422, "The speed cannot be negative.");
  if (position.timestampMs < 0 || position.timestampMs > kLatestTimestampMs)
    throw Refusal(422, "The time of the position is not valid.");
  call.store->recordPosition(call.userId, position);
  return noContent();
}

Reply HouseholdApi::listPlaces(Call& call) {
  JsonListAnswer answer;
  call.store->places(call.householdId, answer.adder<PlaceRecord>());
  return std::move(answer).reply();
}

Reply HouseholdApi::createPlace(Call& call) {
  PlaceRecord place = readPlace(call.body());
  requireRoom(call.store->rowCount(HouseholdRows::Places, call.householdId), bounds::kPlaces, "places",
              "Delete one you no longer need to add another.");
  return jsonReply(201, toJson(call.store->addPlace(call.householdId, place)));
}

Reply HouseholdApi::updatePlace(Call& call) {
  // The stored place is not used here. Unlike the grocery update, which starts from the stored
  // item, every field is read afresh from the body.
  return updateRecord(call, kPlaces, [](const RequestBody& body, const PlaceRecord&) { return readPlace(body); });
}

Reply HouseholdApi::deletePlace(Call& call) { return deleteRecord(call, kPlaces); }

}  // namespace pelmora::server
