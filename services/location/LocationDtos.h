#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/location/DeviceLocation.h"
#include "services/location/HouseholdMember.h"
#include "services/location/LocationAlert.h"
#include "services/location/Place.h"
#include "services/location/TrailPoint.h"
#include "services/values/Record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// The records the location service exchanges with the server. Each reads and writes both ways so
// that the JSON rules hold whichever side a record is on; only the services layer sees them.

// One row of the household's last positions. The signed-in user's own row is marked `isYou`.
struct MemberLocationDto {
  MemberLocationDto() = default;
  MemberLocationDto(std::string userId, std::string name, std::string initial, double latitude, double longitude,
                    std::string updatedAt, bool isYou)
      : userId(std::move(userId)),
        name(std::move(name)),
        initial(std::move(initial)),
        latitude(latitude),
        longitude(longitude),
        updatedAt(std::move(updatedAt)),
        isYou(isYou) {}

  std::string userId;
  std::string name;
  std::string initial = "?";
  double latitude = 0;
  double longitude = 0;
  std::string updatedAt;
  bool isYou = false;

  static MemberLocationDto fromJson(const JsonReader& json);
  void toJson(JsonWriter& json) const;
  // The marker of another member; the status line is left empty.
  HouseholdMember toMember() const;

  PELMORA_RECORD(MemberLocationDto, userId, name, initial, latitude, longitude, updatedAt, isYou)
};

// This device's position as it is uploaded.
struct UpsertLocationBody {
  UpsertLocationBody() = default;
  UpsertLocationBody(double latitude, double longitude, std::optional<double> speedMps,
                     std::optional<std::int64_t> timestampMs)
      : latitude(latitude), longitude(longitude), speedMps(speedMps), timestampMs(timestampMs) {}

  double latitude = 0;
  double longitude = 0;
  std::optional<double> speedMps;
  std::optional<std::int64_t> timestampMs;

  static UpsertLocationBody from(const DeviceLocation& location);
  static UpsertLocationBody fromJson(const JsonReader& json);
  void toJson(JsonWriter& json) const;

  PELMORA_RECORD(UpsertLocationBody, latitude, longitude, speedMps, timestampMs)
};

// One saved place; a place without a radius has the server's default of 150 metres.
struct PlaceDto {
  static constexpr std::int32_t kDefaultRadiusMeters = 150;

  PlaceDto() = default;
  PlaceDto(std::string id, std::string name, std::optional<std::string> address, double latitude, double longitude,
           std::int32_t radiusMeters, std::int64_t version = 0)
      : id(std::move(id)),
        name(std::move(name)),
        address(std::move(address)),
        latitude(latitude),
        longitude(longitude),
        radiusMeters(radiusMeters),
        version(version) {}

  std::string id;
  std::string name;
  std::optional<std::string> address;
  double latitude = 0;
  double longitude = 0;
  std::int32_t radiusMeters = kDefaultRadiusMeters;
  std::int64_t version = 0;  // 0: the service named no state

  static PlaceDto fromJson(const JsonReader& json);
  void toJson(JsonWriter& json) const;
  Place toPlace() const;

  PELMORA_RECORD(PlaceDto, id, name, address, latitude, longitude, radiusMeters, version)
};

// The body of a new or changed place. The radius is always sent: it has no default on this side. A
// change names the state it was made from as "version" (left out when 0: none known).
struct CreatePlaceBody {
  CreatePlaceBody() = default;
  CreatePlaceBody(std::string name, std::optional<std::string> address, double latitude, double longitude,
                  std::int32_t radiusMeters)
      : name(std::move(name)),
        address(std::move(address)),
        latitude(latitude),
        longitude(longitude),
        radiusMeters(radiusMeters) {}

  std::string name;
  std::optional<std::string> address;
  double latitude = 0;
  double longitude = 0;
  std::int32_t radiusMeters = 0;
  std::int64_t version = 0;

  static CreatePlaceBody fromJson(const JsonReader& json);
  void toJson(JsonWriter& json) const;

  PELMORA_RECORD(CreatePlaceBody, name, address, latitude, longitude, radiusMeters, version)
};

// One arrival at or departure from a place.
struct GeofenceEventDto {
  GeofenceEventDto() = default;
  GeofenceEventDto(std::string id, std::string userId, std::string memberName, std::string placeId,
                   std::string placeName, std::string type, std::int64_t occurredAtMs)
      : id(std::move(id)),
        userId(std::move(userId)),
        memberName(std::move(memberName)),
        placeId(std::move(placeId)),
        placeName(std::move(placeName)),
        type(std::move(type)),
        occurredAtMs(occurredAtMs) {}

  std::string id;
  std::string userId;
  std::string memberName;
  std::string placeId;
  std::string placeName;
  std::string type = "enter";
  std::int64_t occurredAtMs = 0;

  static GeofenceEventDto fromJson(const JsonReader& json);
  void toJson(JsonWriter& json) const;
  // "<member> left <place>" for an exit, "<member> arrived at <place>" for anything else.
  LocationAlert toAlert() const;

  PELMORA_RECORD(GeofenceEventDto, id, userId, memberName, placeId, placeName, type, occurredAtMs)
};

// One point of a member's history.
struct HistoryPointDto {
  HistoryPointDto() = default;
  HistoryPointDto(double latitude, double longitude, std::optional<double> speedMps, std::string recordedAt)
      : latitude(latitude), longitude(longitude), speedMps(speedMps), recordedAt(std::move(recordedAt)) {}

  double latitude = 0;
  double longitude = 0;
  std::optional<double> speedMps;
  std::string recordedAt;

  static HistoryPointDto fromJson(const JsonReader& json);
  void toJson(JsonWriter& json) const;
  TrailPoint toTrailPoint() const;

  PELMORA_RECORD(HistoryPointDto, latitude, longitude, speedMps, recordedAt)
};

}  // namespace pelmora
