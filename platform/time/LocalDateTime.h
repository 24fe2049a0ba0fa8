#pragma once

#include "platform/time/Clock.h"

#include <cstdint>

namespace pelmora {

// A wall-clock reading in the machine's current time zone.
struct LocalDateTime {
  int year = 1970;
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59
  int second = 0;   // 0 to 60 (a leap second)
  int weekday = 4;  // 0 = Sunday to 6 = Saturday

  bool operator==(const LocalDateTime&) const = default;

  // The local date-time at `epochMillis` in the zone in force right now: the zone is read afresh
  // on every call, so a change of the machine's zone while the program runs counts from the next.
  static LocalDateTime at(std::int64_t epochMillis);
  static LocalDateTime now(const Clock& clock);
};

}  // namespace pelmora
