#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

// Record ids on the wire carry a prefix per kind, so an id of one kind never finds a record of another.
inline constexpr const char* kIdPrefixUser = "u";
inline constexpr const char* kIdPrefixHousehold = "h";
inline constexpr const char* kIdPrefixGrocery = "g";
inline constexpr const char* kIdPrefixEvent = "e";
inline constexpr const char* kIdPrefixTransaction = "t";
inline constexpr const char* kIdPrefixPlace = "p";
inline constexpr const char* kIdPrefixGeofence = "ge";

// A record's id on the wire: its prefix and the row number ("g12").
std::string wireId(std::string_view prefix, std::int64_t id);
// The row number of a wire id of the prefix's kind; nothing for any other text.
std::optional<std::int64_t> parseWireId(std::string_view prefix, std::string_view text);

}  // namespace pelmora::server
