/*
 * Reads and writes the location service's JSON records and turns the records it reads into the
 * map's values. Each fromJson and its toJson use the same keys and the same defaults, and toJson
 * leaves out a field that equals its default, so whatever is omitted reads back as that same
 * value. Optional numbers and the address are read as nullable and left out when empty. The
 * toMember, toPlace, toAlert and toTrailPoint methods keep only what the map uses.
 */
#include "services/location/LocationDtos.h"

namespace pelmora {

MemberLocationDto MemberLocationDto::fromJson(const JsonReader& json) {
  // Only userId and the coordinates are required. A missing name or updatedAt reads as empty, a
  // missing initial as "?", and a missing isYou as false.
  return MemberLocationDto(json.required<std::string>("userId"), json.optional<std::string>("name", ""),
                           json.optional<std::string>("initial", "?"), json.required<double>("latitude"),
                           json.required<double>("longitude"), json.optional<std::string>("updatedAt", ""),
                           json.optional<bool>("isYou", false));
}

void MemberLocationDto::toJson(JsonWriter& json) const {
  json.field("userId", userId)
      .fieldOmitDefault("name", name, "")
      .fieldOmitDefault("initial", initial, "?")
      .field("latitude", latitude)
      .field("longitude", longitude)
      .fieldOmitDefault("updatedAt", updatedAt, "")
      .fieldOmitDefault("isYou", isYou, false);
}

// Drops updatedAt and isYou, and passes an empty status.
HouseholdMember MemberLocationDto::toMember() const {
  return HouseholdMember(userId, name, initial, latitude, longitude, "");
}

// timestampMillis always becomes a present timestampMs, so an upload built from a fix always sends
// its timestamp, even 0. The speed stays absent when the fix had none.
UpsertLocationBody UpsertLocationBody::from(const DeviceLocation& location) {
  return UpsertLocationBody(location.latitude, location.longitude, location.speedMetersPerSecond,
                            location.timestampMillis);
}

UpsertLocationBody UpsertLocationBody::fromJson(const JsonReader& json) {
  return UpsertLocationBody(json.required<double>("latitude"), json.required<double>("longitude"),
                            json.nullable<double>("speedMps"), json.nullable<std::int64_t>("timestampMs"));
}

void UpsertLocationBody::toJson(JsonWriter& json) const {
  json.field("latitude", latitude)
      .field("longitude", longitude)
      .fieldOmitDefault("speedMps", speedMps, std::nullopt)
      .fieldOmitDefault("timestampMs", timestampMs, std::nullopt);
}

// A missing radius reads as 150 m, and a missing version reads as 0, which names no state.
PlaceDto PlaceDto::fromJson(const JsonReader& json) {
  return PlaceDto(json.required<std::string>("id"), json.required<std::string>("name"),
                  json.nullable<std::string>("address"), json.required<double>("latitude"),
                  json.required<double>("longitude"), json.optional<std::int32_t>("radiusMeters", kDefaultRadiusMeters),
                  json.optional<std::int64_t>("version", 0));
}

void PlaceDto::toJson(JsonWriter& json) const {
  json.field("id", id)
      .field("name", name)
      .fieldOmitDefault("address", address, std::nullopt)
      .field("latitude", latitude)
      .field("longitude", longitude)
      .fieldOmitDefault("radiusMeters", radiusMeters, kDefaultRadiusMeters)
      .fieldOmitDefault("version", version, std::int64_t{0});
}

Place PlaceDto::toPlace() const { return Place(id, name, address, latitude, longitude, radiusMeters, version); }

CreatePlaceBody CreatePlaceBody::fromJson(const JsonReader& json) {
  // Unlike PlaceDto, radiusMeters is required here. The constructor takes no version, so the
  // version is set after it.
  CreatePlaceBody body(json.required<std::string>("name"), json.nullable<std::string>("address"),
                       json.required<double>("latitude"), json.required<double>("longitude"),
                       json.required<std::int32_t>("radiusMeters"));
  body.version = json.optional<std::int64_t>("version", 0);
  return body;
}

void CreatePlaceBody::toJson(JsonWriter& json) const {
  json.field("name", name)
      .fieldOmitDefault("address", address, std::nullopt)
      .field("latitude", latitude)
      .field("longitude", longitude)
      .field("radiusMeters", radiusMeters)
      .fieldOmitDefault("version", version, std::int64_t{0});
}

GeofenceEventDto GeofenceEventDto::fromJson(const JsonReader& json) {
  // Only id is required. A missing type reads as "enter", which toAlert renders as an arrival, and
  // a missing time reads as 0.
  return GeofenceEventDto(json.required<std::string>("id"), json.optional<std::string>("userId", ""),
                          json.optional<std::string>("memberName", ""), json.optional<std::string>("placeId", ""),
                          json.optional<std::string>("placeName", ""), json.optional<std::string>("type", "enter"),
                          json.optional<std::int64_t>("occurredAtMs", 0));
}

void GeofenceEventDto::toJson(JsonWriter& json) const {
  json.field("id", id)
      .fieldOmitDefault("userId", userId, "")
      .fieldOmitDefault("memberName", memberName, "")
      .fieldOmitDefault("placeId", placeId, "")
      .fieldOmitDefault("placeName", placeName, "")
      .fieldOmitDefault("type", type, "enter")
      .fieldOmitDefault("occurredAtMs", occurredAtMs, std::int64_t{0});
}

LocationAlert GeofenceEventDto::toAlert() const {
  // Only the exact word "exit" is a departure; the server's other words all mean an arrival.
  const char* verb = type == "exit" ? "left" : "arrived at";
  // occurredAtMs always fills epochMillis, 0 included, so these alerts never lack a time. The time
  // label stays empty for the view to format.
  return LocationAlert(id, memberName + " " + verb + " " + placeName, "", occurredAtMs);
}

HistoryPointDto HistoryPointDto::fromJson(const JsonReader& json) {
  // Only the coordinates are required. The speed is read as nullable, and a missing recordedAt
  // reads as empty.
  return HistoryPointDto(json.required<double>("latitude"), json.required<double>("longitude"),
                         json.nullable<double>("speedMps"), json.optional<std::string>("recordedAt", ""));
}

void HistoryPointDto::toJson(JsonWriter& json) const {
  json.field("latitude", latitude)
      .field("longitude", longitude)
      .fieldOmitDefault("speedMps", speedMps, std::nullopt)
      .fieldOmitDefault("recordedAt", recordedAt, "");
}

// Keeps only the coordinates; the speed and recordedAt are dropped from the trail.
TrailPoint HistoryPointDto::toTrailPoint() const { return TrailPoint(latitude, longitude); }

}  // namespace pelmora
