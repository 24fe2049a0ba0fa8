#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::server {

// Texts as the wire and the people typing them write them.
std::string trim(std::string_view text);
bool isBlank(std::string_view text);
std::string lowercase(std::string text);
std::size_t codePoints(std::string_view text);
// The first letter of a name, capitalised when it is ASCII; "?" for a blank name.
std::string initialOf(const std::string& name);
bool looksLikeEmail(const std::string& email);
// Text of ASCII digits only, and not empty.
bool allDigits(std::string_view text);
// The value of one hexadecimal digit, or -1 for any other character.
int hexValue(char c);

// Splits a path into percent-decoded segments: "/groceries/a%2Fb" gives {"groceries", "a/b"},
// so an id stays one segment whatever it holds. Nothing for a path that is not absolute or
// carries a broken escape.
std::optional<std::vector<std::string>> pathSegments(std::string_view path);

// Record ids on the wire: a letter prefix and the row number ("g12").
std::string wireId(std::string_view prefix, std::int64_t id);
std::optional<std::int64_t> parseWireId(std::string_view prefix, std::string_view text);

std::string padded(int value, int width);
std::string dateText(std::chrono::year_month_day date);
std::optional<std::chrono::year_month_day> parseDate(std::string_view text);
// "YYYY-MM" from 0001-01 to 9999-12.
bool isMonthKey(std::string_view text);
bool isTimeText(std::string_view text);
std::string shiftMonth(const std::string& monthKey, int delta);
std::string daysFrom(std::chrono::year_month_day date, int days);
// "2024-03-05T09:30:00Z"
std::string instantText(std::int64_t epochMillis);
// The local calendar date at `epochMillis`, in the machine's time zone.
std::chrono::year_month_day localDate(std::int64_t epochMillis);

std::int32_t clampedCents(std::int64_t cents);
double distanceMeters(double lat1, double lon1, double lat2, double lon2);

}  // namespace pelmora::server
