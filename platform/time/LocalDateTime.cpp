#include "platform/time/LocalDateTime.h"

#include <ctime>
#include <stdexcept>

namespace pelmora {

namespace {
// Floors, so the last millisecond before 1970 still belongs to 1969-12-31.
std::time_t secondsAt(std::int64_t epochMillis) {
  std::int64_t seconds = epochMillis / 1000;
  if (epochMillis % 1000 < 0) --seconds;
  return static_cast<std::time_t>(seconds);
}
}  // namespace

LocalDateTime LocalDateTime::at(std::int64_t epochMillis) {
  // localtime_r is not required to look at TZ or the zone file again; tzset makes it.
  tzset();
  std::time_t seconds = secondsAt(epochMillis);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) throw std::out_of_range("instant outside the calendar");
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     local.tm_wday};
}

LocalDateTime LocalDateTime::now(const Clock& clock) { return at(clock.nowMillis()); }

}  // namespace pelmora
