#include "platform/time/LocalDateTime.h"

#include <ctime>
#include <mutex>
#include <stdexcept>

namespace pelmora {

namespace {
// Floors, so the last millisecond before 1970 still belongs to 1969-12-31.
std::time_t secondsAt(std::int64_t epochMillis) {
  std::int64_t seconds = epochMillis / 1000;
  if (epochMillis % 1000 < 0) --seconds;
  return static_cast<std::time_t>(seconds);
}

// tzset rewrites the C library's zone state, and local times are read on the pool and on the
// household service's threads as well as on the main thread: the calls take turns.
std::mutex& zoneStateLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

LocalDateTime LocalDateTime::at(std::int64_t epochMillis) {
  std::time_t seconds = secondsAt(epochMillis);
  std::tm local{};
  {
    std::lock_guard<std::mutex> turn(zoneStateLock());
    // localtime_r is not required to look at TZ or the zone file again; tzset makes it.
    tzset();
    if (!localtime_r(&seconds, &local)) throw std::out_of_range("instant outside the calendar");
  }
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     local.tm_wday};
}

LocalDateTime LocalDateTime::now(const Clock& clock) { return at(clock.nowMillis()); }

}  // namespace pelmora
