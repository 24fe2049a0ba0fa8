#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelmora {

// Reading the date, time and number texts the feature units are given, the one way for all of
// them. Pure: no state, no clock, no locale. Writing such texts is Formatting.h's.

// The text between each `separator`: "a--b" gives "a", "", "b"; "" gives one empty piece.
std::vector<std::string_view> splitText(std::string_view text, char separator);

// A whole base-10 integer with an optional "+" or "-" that fits in 32 signed bits, and nothing else:
// no spaces, no second sign. Leading zeros are accepted.
std::optional<std::int32_t> parseInt32(std::string_view text);

}  // namespace pelmora
