#include "server/api/GuessLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace pelmora::server {

std::int64_t GuessLimiter::admit(const std::vector<std::string>& keys, const std::vector<Rule>& rules,
                                 std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  std::int64_t waitMs = 0;
  for (const Rule& rule : rules) {
    bool holds = !rule.empty();
    std::int64_t ruleWaitMs = std::numeric_limits<std::int64_t>::max();
    for (const Reached& part : rule) {
      const std::string& key = keys.at(part.counter);
      if (countLocked(key, nowMs) < part.count) {
        holds = false;
        break;
      }
      // The rule lets go once the first of its counters starts over.
      ruleWaitMs = std::min(ruleWaitMs, remainingMs(key, nowMs));
    }
    if (holds) waitMs = std::max(waitMs, std::max<std::int64_t>(ruleWaitMs, 1));
  }
  if (waitMs > 0) return waitMs;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A key named twice counts once.
    if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) != keys.begin() + i) continue;
    ++current(keys[i], nowMs).count;
  }
  return 0;
}

void GuessLimiter::forgive(const std::vector<std::string>& keys, std::int64_t admittedMs) {
  std::lock_guard lock(mutex_);
  for (const std::string& key : keys) {
    auto found = byKey_.find(key);
    if (found == byKey_.end()) continue;
    Window& window = *found->second;
    if (window.startMs <= admittedMs && window.count > 0) --window.count;
  }
}

int GuessLimiter::count(const std::string& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  return countLocked(key, nowMs);
}

int GuessLimiter::countLocked(const std::string& key, std::int64_t nowMs) const {
  auto found = byKey_.find(key);
  if (found == byKey_.end() || ended(*found->second, nowMs)) return 0;
  return found->second->count;
}

std::int64_t GuessLimiter::remainingMs(const std::string& key, std::int64_t nowMs) const {
  auto found = byKey_.find(key);
  if (found == byKey_.end()) return 0;
  return found->second->startMs + options_.windowMs - nowMs;
}

// A window that begins again goes to the back of the list, so the list stays ordered by start and
// the front is always the one to forget: windows that ended first, then the oldest running one.
GuessLimiter::Window& GuessLimiter::current(const std::string& key, std::int64_t nowMs) {
  while (!windows_.empty() && ended(windows_.front(), nowMs)) {
    byKey_.erase(windows_.front().key);
    windows_.pop_front();
  }
  auto found = byKey_.find(key);
  if (found != byKey_.end()) {
    if (!ended(*found->second, nowMs)) return *found->second;
    windows_.splice(windows_.end(), windows_, found->second);
    *found->second = Window{key, nowMs, 0};
    return *found->second;
  }
  if (!windows_.empty() && windows_.size() >= std::max<std::size_t>(options_.maxKeys, 1)) {
    byKey_.erase(windows_.front().key);
    windows_.pop_front();
  }
  windows_.push_back(Window{key, nowMs, 0});
  byKey_.emplace(key, std::prev(windows_.end()));
  return windows_.back();
}

namespace {

std::string prefix64(const std::array<unsigned char, 16>& bytes) {
  char text[48];
  std::snprintf(text, sizeof text, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0], bytes[1], bytes[2], bytes[3],
                bytes[4], bytes[5], bytes[6], bytes[7]);
  return text;
}

bool isMappedV4(const std::array<unsigned char, 16>& bytes) {
  for (int i = 0; i < 10; ++i) {
    if (bytes[i] != 0) return false;
  }
  return bytes[10] == 0xff && bytes[11] == 0xff;
}

std::string ofV4(const unsigned char* bytes) {
  if (bytes[0] == 127) return "127.0.0.0/8";
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

}  // namespace

std::string guessSource(std::string_view peerAddress) {
  std::string address(peerAddress);
  std::array<unsigned char, 16> bytes{};
  if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1) return ofV4(bytes.data());
  if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return address;
  if (isMappedV4(bytes)) return ofV4(bytes.data() + 12);
  return prefix64(bytes);
}

}  // namespace pelmora::server
