#include "server/api/RecordJson.h"

#include "server/api/Cents.h"
#include "server/api/WireDates.h"
#include "server/api/WireIds.h"

namespace pelmora::server {

Json toJson(const GroceryRecord& item) {
  return {{"id", wireId(kIdPrefixGrocery, item.id)},
          {"name", item.name},
          {"quantity", item.quantity},
          {"checked", item.checked},
          {"version", item.version}};
}

Json toJson(const EventRecord& event) {
  return {{"id", wireId(kIdPrefixEvent, event.id)},
          {"title", event.title},
          {"date", event.date},
          {"time", event.time},
          {"notes", event.notes},
          {"version", event.version}};
}

Json toJson(const TransactionRecord& transaction) {
  Json json{{"id", wireId(kIdPrefixTransaction, transaction.id)},
            {"amountCents", clampedCents(transaction.amountCents)},
            {"type", transaction.type},
            {"category", transaction.category}};
  if (transaction.merchant) json["merchant"] = *transaction.merchant;
  json["occurredOn"] = transaction.occurredOn;
  if (transaction.note) json["note"] = *transaction.note;
  return json;
}

Json toJson(const PlaceRecord& place) {
  Json json{{"id", wireId(kIdPrefixPlace, place.id)}, {"name", place.name}};
  if (place.address) json["address"] = *place.address;
  json["latitude"] = place.latitude;
  json["longitude"] = place.longitude;
  json["radiusMeters"] = place.radiusMeters;
  json["version"] = place.version;
  return json;
}

Json toJson(const GeofenceRecord& event) {
  return {{"id", wireId(kIdPrefixGeofence, event.id)},
          {"userId", wireId(kIdPrefixUser, event.userId)},
          {"memberName", event.memberName},
          {"placeId", wireId(kIdPrefixPlace, event.placeId)},
          {"placeName", event.placeName},
          {"type", event.type},
          {"occurredAtMs", event.occurredAtMs}};
}

Json toJson(const PositionRecord& position) {
  Json json{{"latitude", position.latitude}, {"longitude", position.longitude}};
  if (position.speedMps) json["speedMps"] = *position.speedMps;
  json["recordedAt"] = instantText(position.timestampMs);
  return json;
}

Json tokenJson(const TokenPair& pair) {
  return {{"accessToken", pair.accessToken}, {"refreshToken", pair.refreshToken}};
}

}  // namespace pelmora::server
