#include "server/api/GuessLimiter.h"

#include <algorithm>

namespace pelmora::server {

std::int64_t GuessLimiter::waitMs(const std::vector<std::string>& keys, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  std::int64_t wait = 0;
  for (const std::string& key : keys) {
    auto it = windows_.find(key);
    if (it == windows_.end() || it->second.wrong < options_.limit) continue;
    wait = std::max(wait, it->second.startMs + options_.windowMs - nowMs);
  }
  return wait;
}

void GuessLimiter::recordWrongGuess(const std::vector<std::string>& keys, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  for (const std::string& key : keys) {
    auto it = windows_.find(key);
    if (it == windows_.end()) {
      if (windows_.size() >= options_.maxKeys) forgetOne(nowMs);
      it = windows_.emplace(key, Window{nowMs, 0}).first;
    } else if (nowMs - it->second.startMs >= options_.windowMs) {
      it->second = Window{nowMs, 0};
    }
    ++it->second.wrong;
  }
}

// Windows that ended go first, all of them; when every window still runs, the oldest one goes.
void GuessLimiter::forgetOne(std::int64_t nowMs) {
  std::erase_if(windows_, [&](const auto& entry) { return nowMs - entry.second.startMs >= options_.windowMs; });
  if (windows_.size() < options_.maxKeys) return;
  auto oldest = std::min_element(windows_.begin(), windows_.end(),
                                 [](const auto& a, const auto& b) { return a.second.startMs < b.second.startMs; });
  windows_.erase(oldest);
}

}  // namespace pelmora::server
