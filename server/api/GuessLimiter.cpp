#include "server/api/GuessLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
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
      // The rule lets go once the first of its parts does.
      ruleWaitMs = std::min(ruleWaitMs, untilBelowMs(key, part.count, nowMs));
    }
    if (holds) waitMs = std::max(waitMs, std::max<std::int64_t>(ruleWaitMs, 1));
  }
  if (waitMs > 0) return waitMs;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A key named twice counts once.
    if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) != keys.begin() + i) continue;
    record(keys[i], nowMs);
  }
  return 0;
}

void GuessLimiter::forgive(const std::vector<std::string>& keys, std::int64_t admittedMs) {
  std::lock_guard lock(mutex_);
  for (const std::string& key : keys) {
    auto found = byKey_.find(key);
    if (found == byKey_.end()) continue;
    std::vector<std::int64_t>& times = found->second->times;
    auto admitted = std::find(times.rbegin(), times.rend(), admittedMs);
    if (admitted != times.rend()) times.erase(std::next(admitted).base());
  }
}

int GuessLimiter::count(const std::string& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  return countLocked(key, nowMs);
}

int GuessLimiter::countLocked(const std::string& key, std::int64_t nowMs) const {
  auto found = byKey_.find(key);
  if (found == byKey_.end()) return 0;
  const std::vector<std::int64_t>& times = found->second->times;
  return static_cast<int>(
      std::count_if(times.begin(), times.end(), [&](std::int64_t guessMs) { return counts(guessMs, nowMs); }));
}

// The times are in order, so the `count`th newest guess leaving the window takes the count below it.
std::int64_t GuessLimiter::untilBelowMs(const std::string& key, int count, std::int64_t nowMs) const {
  if (count <= 0) return 0;
  const std::vector<std::int64_t>& times = byKey_.at(key)->times;
  std::int64_t leaving = times[times.size() - static_cast<std::size_t>(count)];
  return leaving + options_.windowMs - nowMs;
}

// A key guessed on goes to the back of the list, so the front is always the one to forget: keys
// whose guesses have all left the window first, then the one guessed on least recently.
void GuessLimiter::record(const std::string& key, std::int64_t nowMs) {
  while (!logs_.empty() && (logs_.front().times.empty() || !counts(logs_.front().times.back(), nowMs))) {
    byKey_.erase(logs_.front().key);
    logs_.pop_front();
  }
  auto found = byKey_.find(key);
  if (found == byKey_.end()) {
    if (!logs_.empty() && logs_.size() >= std::max<std::size_t>(options_.maxKeys, 1)) {
      byKey_.erase(logs_.front().key);
      logs_.pop_front();
    }
    logs_.push_back(Log{key, {}});
    found = byKey_.emplace(key, std::prev(logs_.end())).first;
  } else {
    logs_.splice(logs_.end(), logs_, found->second);
  }
  std::vector<std::int64_t>& times = found->second->times;
  // A clock set back leaves a guess out of order: it goes where its time puts it.
  times.insert(std::upper_bound(times.begin(), times.end(), nowMs), nowMs);
  const auto kept = static_cast<std::size_t>(std::max(options_.checksPerKey, 1));
  if (times.size() > kept) times.erase(times.begin(), times.end() - static_cast<std::ptrdiff_t>(kept));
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
