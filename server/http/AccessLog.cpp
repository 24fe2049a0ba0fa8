#include "server/http/AccessLog.h"

#include "platform/time/Clock.h"

#include <cstdio>
#include <ctime>

namespace pelmora::server {

std::string AccessLog::line(const Exchange& exchange, std::int64_t epochMillis) {
  std::time_t seconds = static_cast<std::time_t>(epochMillis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char time[40];
  std::size_t length = std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(time + length, sizeof time - length, ".%03dZ", static_cast<int>(epochMillis % 1000));
  // The method is one of the few the server routes, or whatever the client sent: keep it short
  // and printable so that a line never splits.
  std::string method;
  for (char c : exchange.method.substr(0, 16)) method += (c > ' ' && c < 127) ? c : '?';
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.3f", exchange.durationMs);
  return std::string(time) + " method=" + method + " route=" + std::string(exchange.route) +
         " status=" + std::to_string(exchange.status) + " duration_ms=" + duration + "\n";
}

void AccessLog::write(const Exchange& exchange) {
  std::string text = line(exchange, SystemClock::shared()->nowMillis());
  std::lock_guard lock(mutex_);
  std::fwrite(text.data(), 1, text.size(), sink_);
  std::fflush(sink_);
}

}  // namespace pelmora::server
