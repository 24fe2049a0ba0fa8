#pragma once

#include "features/planner/util/DateFormat.h"

#include <cstdint>
#include <string>

namespace pelmora {

// The date and time an event form edits, stored as the view sets them, unchecked. The time stays
// stored while the event is all day, so switching back shows it again.
struct EventSchedule {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 9;
  std::int32_t minute = 0;
  bool allDay = false;

  // 9:00 on `date`, not all day.
  static EventSchedule on(const CalendarDate& date) { return {date.year, date.month, date.day}; }

  void setDate(std::int32_t newYear, std::int32_t newMonth, std::int32_t newDay) {
    year = newYear;
    month = newMonth;
    day = newDay;
  }
  void setTime(std::int32_t newHour, std::int32_t newMinute) {
    hour = newHour;
    minute = newMinute;
  }
  // Only a four-digit year makes a date that can be sent.
  bool hasDate() const { return isDateYear(year); }
  std::string wireDate() const { return isoDate(year, month, day); }
  // The empty text for an all-day event.
  std::string wireTime() const { return allDay ? "" : hhmm(hour, minute); }
};

}  // namespace pelmora
