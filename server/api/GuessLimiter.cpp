#include "server/api/GuessLimiter.h"

#include <sodium.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace pelmora::server {

static_assert(sizeof(GuessSecret) == crypto_generichash_KEYBYTES);

GuessKey guessKey(std::string_view kind, std::string_view text) {
  static const GuessSecret secret = [] {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    GuessSecret drawn{};
    randombytes_buf(drawn.data(), drawn.size());
    return drawn;
  }();
  return guessKey(secret, kind, text);
}

GuessKey guessKey(const GuessSecret& secret, std::string_view kind, std::string_view text) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, secret.data(), secret.size(), sizeof(GuessKey));
  // The kind's length goes first, so that no kind and text run into another's.
  const unsigned char kindLength = static_cast<unsigned char>(std::min<std::size_t>(kind.size(), 255));
  crypto_generichash_update(&state, &kindLength, 1);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kind.data()), kindLength);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  GuessKey key{};
  crypto_generichash_final(&state, key.data(), key.size());
  return key;
}

int GuessLimiter::Window::count(const GuessKey& key) const { return limiter_.countLocked(key, nowMs_); }

// The times are in order, so the `limit`th newest guess leaving the window takes the count below it.
std::int64_t GuessLimiter::Window::untilBelow(const GuessKey& key, int limit) const {
  if (limit <= 0 || count(key) < limit) return 0;
  const std::vector<std::int64_t>& times = limiter_.find(key)->times;
  return times[times.size() - static_cast<std::size_t>(limit)] + limiter_.options_.windowMs - nowMs_;
}

// Kept turns count as checks taken until they are used or lapse: a guesser without one is let in
// only while the checks in the window and the turns kept leave one free. A refused guesser's turn
// comes when enough checks have left the window to leave one for each turn kept before it and for
// it, so no span of the window ever holds more than `limit` checks.
std::int64_t GuessLimiter::Window::turn(const GuessKey& key, const GuessKey& holder, int limit,
                                        std::int64_t notBeforeMs) {
  Log& log = limiter_.logOf(key, limiter_.maker_);
  const std::int64_t grace = limiter_.options_.turnGraceMs;
  std::erase_if(log.turns, [&](const Turn& turn) { return turn.atMs + grace <= nowMs_; });
  auto mine = std::find_if(log.turns.begin(), log.turns.end(), [&](const Turn& turn) { return turn.holder == holder; });
  if (mine != log.turns.end()) {
    if (mine->atMs <= nowMs_ && notBeforeMs <= 0) {
      claimedFrom_ = &log;
      claimer_ = holder;
      return 0;
    }
    mine->atMs = std::max(mine->atMs, nowMs_ + notBeforeMs);
    return mine->atMs - nowMs_;
  }
  const int inWindow = count(key);
  const int kept = static_cast<int>(log.turns.size());
  const int mustLeave = inWindow + kept + 1 - limit;  // checks to leave the window before this turn
  if (mustLeave <= 0 && notBeforeMs <= 0) return 0;
  if (kept >= limiter_.options_.turnsPerKey || mustLeave > inWindow) return limiter_.options_.windowMs;
  std::int64_t atMs = nowMs_;
  if (mustLeave > 0) {
    atMs =
        log.times[log.times.size() - static_cast<std::size_t>(inWindow - mustLeave + 1)] + limiter_.options_.windowMs;
  }
  atMs = std::max(atMs, nowMs_ + notBeforeMs);
  log.turns.push_back({holder, atMs});
  return std::max<std::int64_t>(atMs - nowMs_, 1);
}

GuessLimiter::GuessLimiter(Options options)
    : options_(options),
      made_(options.keysPerSource > 0 ? options.keysPerSource : std::max<std::size_t>(options.maxKeys / 16, 1)) {}

std::int64_t GuessLimiter::admit(std::initializer_list<GuessKey> keys, std::int64_t nowMs, const Rules& rules,
                                 const NetworkKey& source) {
  std::lock_guard lock(mutex_);
  if (std::int64_t waitMs = roomFor(keys, source, nowMs)) return waitMs;
  maker_ = source;
  Window window(*this, nowMs);
  if (rules) {
    if (std::int64_t waitMs = rules(window); waitMs > 0) return waitMs;
  }
  if (window.claimedFrom_) {
    std::erase_if(window.claimedFrom_->turns, [&](const Turn& turn) { return turn.holder == window.claimer_; });
  }
  for (auto key = keys.begin(); key != keys.end(); ++key) {
    // A key named twice counts once.
    if (std::find(keys.begin(), key, *key) == key) record(*key, nowMs, source);
  }
  return 0;
}

void GuessLimiter::forgive(std::initializer_list<GuessKey> keys, std::int64_t admittedMs) {
  std::lock_guard lock(mutex_);
  for (const GuessKey& key : keys) {
    auto found = byKey_.find(key);
    if (found == byKey_.end()) continue;
    std::vector<std::int64_t>& times = found->second->times;
    auto admitted = std::find(times.rbegin(), times.rend(), admittedMs);
    if (admitted != times.rend()) times.erase(std::next(admitted).base());
    // A guess given back leaves nothing behind: the keys a refused client's guesses made go with them.
    if (times.empty() && found->second->turns.empty()) forget(found->second);
  }
}

int GuessLimiter::count(const GuessKey& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  return countLocked(key, nowMs);
}

std::size_t GuessLimiter::keys() {
  std::lock_guard lock(mutex_);
  return logs_.size();
}

const GuessLimiter::Log* GuessLimiter::find(const GuessKey& key) const {
  auto found = byKey_.find(key);
  return found == byKey_.end() ? nullptr : &*found->second;
}

int GuessLimiter::countLocked(const GuessKey& key, std::int64_t nowMs) const {
  const Log* log = find(key);
  if (!log) return 0;
  return static_cast<int>(std::count_if(log->times.begin(), log->times.end(),
                                        [&](std::int64_t guessMs) { return counts(guessMs, nowMs); }));
}

bool GuessLimiter::idle(const Log& log, std::int64_t nowMs) const {
  bool turnsLapsed = std::all_of(log.turns.begin(), log.turns.end(),
                                 [&](const Turn& turn) { return turn.atMs + options_.turnGraceMs <= nowMs; });
  return turnsLapsed && (log.times.empty() || !counts(log.times.back(), nowMs));
}

// A key guessed on goes to the back of the list, so the front is the one whose guesses leave the
// window first: once it still counts, the keys behind it do too.
void GuessLimiter::sweep(std::int64_t nowMs) {
  while (!logs_.empty() && idle(logs_.front(), nowMs)) forget(logs_.begin());
}

void GuessLimiter::forget(Logs::iterator log) {
  made_.remove(log->maker, 1);
  byKey_.erase(log->key);
  logs_.erase(log);
}

std::int64_t GuessLimiter::roomFor(std::initializer_list<GuessKey> keys, const NetworkKey& source, std::int64_t nowMs) {
  sweep(nowMs);
  std::size_t missing = 0;
  for (auto key = keys.begin(); key != keys.end(); ++key) {
    if (std::find(keys.begin(), key, *key) == key && !byKey_.contains(*key)) ++missing;
  }
  if (missing == 0) return 0;
  const std::size_t most = std::max<std::size_t>(options_.maxKeys, 1);
  if (options_.forgetsOldest) {
    while (!logs_.empty() && logs_.size() + missing > most) forget(logs_.begin());
    return 0;
  }
  // Every key a source made lapses within the window and the grace of the turns it keeps.
  if (!made_.fits(source, missing)) return options_.windowMs + (options_.turnsPerKey > 0 ? options_.turnGraceMs : 0);
  if (logs_.size() + missing <= most) return 0;
  const Log& front = logs_.front();
  std::int64_t untilIdle = front.times.empty() ? 0 : front.times.back() + options_.windowMs - nowMs;
  for (const Turn& turn : front.turns) untilIdle = std::max(untilIdle, turn.atMs + options_.turnGraceMs - nowMs);
  return std::max<std::int64_t>(untilIdle, 1);
}

GuessLimiter::Log& GuessLimiter::logOf(const GuessKey& key, const NetworkKey& maker) {
  auto found = byKey_.find(key);
  if (found != byKey_.end()) {
    logs_.splice(logs_.end(), logs_, found->second);
    return *found->second;
  }
  logs_.push_back(Log{key, {}, {}, maker});
  made_.add(maker, 1);
  byKey_.emplace(key, std::prev(logs_.end()));
  return logs_.back();
}

void GuessLimiter::record(const GuessKey& key, std::int64_t nowMs, const NetworkKey& maker) {
  std::vector<std::int64_t>& times = logOf(key, maker).times;
  // A clock set back leaves a guess out of order: it goes where its time puts it.
  times.insert(std::upper_bound(times.begin(), times.end(), nowMs), nowMs);
  const auto kept = static_cast<std::size_t>(std::max(options_.checksPerKey, 1));
  if (times.size() > kept) times.erase(times.begin(), times.end() - static_cast<std::size_t>(kept));
}

}  // namespace pelmora::server
