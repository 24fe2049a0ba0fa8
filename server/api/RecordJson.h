#pragma once

#include "server/api/HouseholdStore.h"
#include "server/api/Reply.h"

#include <vector>

namespace pelmora::server {

// Record ids on the wire carry a prefix per kind, so an id of one kind never finds a record of another.
inline constexpr const char* kIdPrefixUser = "u";
inline constexpr const char* kIdPrefixHousehold = "h";
inline constexpr const char* kIdPrefixGrocery = "g";
inline constexpr const char* kIdPrefixEvent = "e";
inline constexpr const char* kIdPrefixTransaction = "t";
inline constexpr const char* kIdPrefixPlace = "p";
inline constexpr const char* kIdPrefixGeofence = "ge";

// The records as the answers carry them.
Json toJson(const GroceryRecord& item);
Json toJson(const EventRecord& event);
Json toJson(const TransactionRecord& transaction);
Json toJson(const PlaceRecord& place);
Json toJson(const GeofenceRecord& event);
Json toJson(const PositionRecord& position);
Json tokenJson(const TokenPair& pair);

template <class Record>
Json toJsonArray(const std::vector<Record>& records) {
  Json array = Json::array();
  for (const auto& record : records) array.push_back(toJson(record));
  return array;
}

}  // namespace pelmora::server
