#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pelmora {

// The pieces every date, number and money text the feature units write is built from. Pure: no
// state, no clock, no locale. Reading such texts is Parsing.h's.

inline constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
inline constexpr std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Whether a money text shows its two cent digits when they are "00".
enum class WholeCents { SHOWN, LEFT_OUT };

// "$", the dollars grouped by three with ",", then "." and two cent digits: 123456 gives "$1,234.56".
// The amount is a magnitude; its sign is the caller's to write.
std::string dollarText(std::uint64_t cents, WholeCents whole = WholeCents::SHOWN);

// The magnitude of any 64-bit amount, the lowest one included, with no negation in its own type.
std::uint64_t magnitudeOf(std::int64_t cents);

}  // namespace pelmora
