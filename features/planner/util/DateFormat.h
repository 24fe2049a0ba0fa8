#pragma once

#include "platform/time/Clock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// A calendar date in number form: month 1 to 12, day 1 to 31.
struct CalendarDate {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;

  bool operator==(const CalendarDate&) const = default;
};

// A clock time in number form; the parser puts no range on either field.
struct ClockTime {
  std::int32_t hour = 0;
  std::int32_t minute = 0;

  bool operator==(const ClockTime&) const = default;
};

// The years a date may have: a four-digit year, so that every date keeps its wire form.
inline constexpr std::int32_t kFirstYear = 1;
inline constexpr std::int32_t kLastYear = 9999;
inline constexpr bool isDateYear(std::int64_t year) { return year >= kFirstYear && year <= kLastYear; }

inline constexpr std::array<const char*, 7> WEEKDAYS = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The current local date, in the machine's time zone as it is at the moment of the call.
CalendarDate today(const Clock& clock);
CalendarDate today();
std::string todayIso(const Clock& clock);
std::string todayIso();

// "2024-03-05": the year padded with "0" to four characters, month and day to two. Nothing is checked
// and nothing is cut: year 12345 gives "12345-…".
std::string isoDate(std::int32_t year, std::int32_t month, std::int32_t day);
// "09:05", padded the same way, without a range check.
std::string hhmm(std::int32_t hour, std::int32_t minute);

// A date wire text with a year in 1…9999, a month in 1…12 and a day in 1…31 (not checked against the
// month's length); leading zeros and a sign are accepted, spaces are not.
std::optional<CalendarDate> parseIsoDate(std::string_view text);
// Two integers joined by ":"; no range check ("25:99" reads).
std::optional<ClockTime> parseHhmm(std::string_view text);

// 0 = Sunday to 6 = Saturday, for any date that parseIsoDate accepts.
int weekdayOf(const CalendarDate& date);

// "Tue, Mar 5 2024"; a text that is no date comes back unchanged.
std::string prettyDateFull(std::string_view text);
// "Mar 5" for a day of `currentYear`, "Mar 5, 2024" for a day of any other year; a text that is no
// date comes back unchanged.
std::string prettyDateShort(std::string_view text, std::int32_t currentYear);
// "9:05 AM"; a blank text gives "", a text that is no time comes back unchanged.
std::string prettyTime(std::string_view text);

}  // namespace pelmora
