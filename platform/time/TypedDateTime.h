#pragma once

#include <optional>
#include <string_view>

namespace pelmora {

// A day as a person types it, read whole: year 1 to 9999, month 1 to 12, a day the month has.
struct TypedDate {
  int year = 0;
  int month = 0;
  int day = 0;

  bool operator==(const TypedDate&) const = default;
};

// A time of day to the minute: hour 0 to 23, minute 0 to 59.
struct TypedTime {
  int hour = 0;
  int minute = 0;

  bool operator==(const TypedTime&) const = default;
};

// Which way from today a date typed without its year goes: to the next such day (a plan, an event)
// or to the last one (what already happened, a payment). Today itself is either.
enum class YearLeftOut { ahead, behind };

// Reads a whole typed date, in English, or gives nothing when the text is not one date. Case and
// the separators between the parts (spaces, ",", "/", "-", ".") do not matter; there may be none
// between a month's name and a number. Taken:
// - a month by name, in full or short ("Sept" too), before or after the day: "Dec 31, 2026",
//   "31 December 2026", "dec312026" (the day and a four-digit year run together after the name);
//   the day may carry its ending ("Dec 1st");
// - numbers, month first as the program shows them ("12/31/2026"), day first only where the first
//   number cannot be a month ("31/12/2026"), or the year first with four digits ("2026-12-31");
// - a four-digit year, or two digits for a year of today's century ("1/2/27" is 2027); with no
//   year, the nearest such day the way `look` goes: on Dec 15, "Jan 5" ahead is Jan 5 of next
//   year and behind is Jan 5 of this year ("Feb 29" is the nearest Feb 29 that way).
// A date that does not exist ("Feb 30") is not read, nor is anything else in the text.
std::optional<TypedDate> readTypedDate(std::string_view text, TypedDate today, YearLeftOut look);

// Reads a whole typed time of day, or gives nothing: the hour, then the minutes after ":", "." or a
// space, or run together with it ("930", "2015"); "a", "p", "am", "pm", "a.m." or "p.m." in any
// case after it, with or without a space, on the 12-hour clock ("7p", "12 am"). Without them the
// time is read on the 24-hour clock, as people mean it: "17:30", "00:15", and "12:30" after noon.
std::optional<TypedTime> readTypedTime(std::string_view text);

}  // namespace pelmora
