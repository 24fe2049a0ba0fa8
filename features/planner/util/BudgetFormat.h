#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// Money and month texts of the budget screens. Pure: no state, no clock, no locale; the currency
// sign is always "$".

// "$1,234.56", "-$0.05", "$0.00". Any 64-bit amount, the lowest one included.
std::string formatCents(std::int64_t cents);

// `sign` followed by the money text of the amount's magnitude: ("-", 4210) gives "-$42.10" and
// ("+", -500) gives "+$5.00". For rows whose direction comes from elsewhere than the amount's sign,
// so that a text never carries two signs.
std::string formatSignedCents(std::string_view sign, std::int64_t cents);

// "March 2024" for the month key "2024-03"; a text that is no month key comes back unchanged.
std::string monthLabel(std::string_view month);
// "Mar" for "2024-03"; a text that is no month key comes back unchanged.
std::string shortMonthLabel(std::string_view month);
// The month key `delta` months later (earlier when negative): ("2024-03", -3) gives "2023-12".
// A text that is no month key, or a step that would leave the years 0 to 2147483647 a month key
// can name, gives the argument back unchanged.
std::string shiftMonth(std::string_view month, std::int32_t delta);

}  // namespace pelmora
