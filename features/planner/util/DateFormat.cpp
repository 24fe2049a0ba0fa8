/*
 * Turns calendar dates and clock times into wire texts such as "2024-03-05" and "09:05", reads
 * them back, and makes the texts shown to users. Reading splits a text on its separator and reads
 * each piece with parseInt32. The pretty forms parse first and return a text they cannot read
 * unchanged, so callers may pass any text through. today reads the local date from a clock, or
 * from the shared system clock when none is given.
 */
#include "features/planner/util/DateFormat.h"

#include "features/support/Formatting.h"
#include "features/support/Parsing.h"
#include "platform/time/LocalDateTime.h"
#include "services/values/UnicodeWhitespace.h"

#include <vector>

namespace pelmora {

namespace {

// Zeros are only added in front and nothing is ever cut: 7 at width 2 gives "07", and 123 at width
// 2 stays "123".
std::string padded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

CalendarDate today(const Clock& clock) {
  LocalDateTime now = LocalDateTime::now(clock);
  return {now.year, now.month, now.day};
}

// The overload without a clock uses the shared system clock; passing a Clock lets a caller fix the
// date.
CalendarDate today() { return today(*SystemClock::shared()); }

std::string todayIso(const Clock& clock) {
  CalendarDate date = today(clock);
  return isoDate(date.year, date.month, date.day);
}

std::string todayIso() { return todayIso(*SystemClock::shared()); }

std::string isoDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  return padded(year, 4) + "-" + padded(month, 2) + "-" + padded(day, 2);
}

std::string hhmm(std::int32_t hour, std::int32_t minute) { return padded(hour, 2) + ":" + padded(minute, 2); }

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
  std::vector<std::string_view> pieces = splitText(text, '-');
  // Exactly three pieces are needed, so "2024-03" and "2024-03-05-1" both read as no date.
  if (pieces.size() != 3) return std::nullopt;
  auto year = parseInt32(pieces[0]);
  if (!year) return std::nullopt;
  auto month = parseInt32(pieces[1]);
  if (!month) return std::nullopt;
  auto day = parseInt32(pieces[2]);
  if (!day) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  // The year is checked last. Refusing years outside 1…9999 keeps every accepted date within
  // isoDate's four-digit form.
  if (!isDateYear(*year)) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

std::optional<ClockTime> parseHhmm(std::string_view text) {
  std::vector<std::string_view> pieces = splitText(text, ':');
  // Exactly two pieces are needed. Both numbers are kept whatever their range.
  if (pieces.size() != 2) return std::nullopt;
  auto hour = parseInt32(pieces[0]);
  if (!hour) return std::nullopt;
  auto minute = parseInt32(pieces[1]);
  if (!minute) return std::nullopt;
  return ClockTime{*hour, *minute};
}

int weekdayOf(const CalendarDate& date) {
  // Sakamoto's rule, in 64 bits so that no sum can overflow.
  static constexpr std::array<std::int64_t, 12> offsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the year before, so the leap day falls at the end of
  // the year being counted; the offsets table assumes this shift.
  std::int64_t y = date.month < 3 ? std::int64_t{date.year} - 1 : std::int64_t{date.year};
  // For 2024-03-05: y = 2024, and s = 2024 + 506 − 20 + 5 + 2 + 5 = 2522. Since 2522 % 7 = 2, the
  // day is a Tuesday.
  std::int64_t s = y + y / 4 - y / 100 + y / 400 + offsets[static_cast<std::size_t>(date.month - 1)] + date.day;
  // Adding 7 before the second modulo keeps the result in 0…6 even for a negative s. For years
  // 1…9999, s is always positive.
  return static_cast<int>(((s % 7) + 7) % 7);
}

std::string prettyDateFull(std::string_view text) {
  auto date = parseIsoDate(text);
  if (!date) return std::string(text);
  return std::string(WEEKDAYS[static_cast<std::size_t>(weekdayOf(*date))]) + ", " +
         kMonthAbbreviations[static_cast<std::size_t>(date->month - 1)] + " " + std::to_string(date->day) + " " +
         std::to_string(date->year);
}

std::string prettyDateShort(std::string_view text, std::int32_t currentYear) {
  auto date = parseIsoDate(text);
  if (!date) return std::string(text);
  std::string shown =
      std::string(kMonthAbbreviations[static_cast<std::size_t>(date->month - 1)]) + " " + std::to_string(date->day);
  if (date->year != currentYear) shown += ", " + std::to_string(date->year);
  return shown;
}

std::string prettyTime(std::string_view text) {
  // Blank is tested before parsing, so a text holding only whitespace gives "" instead of coming
  // back unchanged.
  if (isBlank(text)) return "";
  auto time = parseHhmm(text);
  if (!time) return std::string(text);
  std::int64_t hour = time->hour;
  // Hour 0 shows as 12, and hours above 12 lose 12: 0:05 gives "12:05 AM" and 13:30 gives "1:30
  // PM".
  std::int64_t shown = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
  // Noon, hour 12, keeps 12 and is PM, because the cut is hour > 11.
  return std::to_string(shown) + ":" + padded(time->minute, 2) + " " + (hour > 11 ? "PM" : "AM");
}

}  // namespace pelmora
