#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelmora::server {

// Counts wrong guesses of a secret per key (an account, an address) in windows of fixed length:
// `limit` wrong guesses in a window, and the key is refused until the window ends. Remembers at
// most `maxKeys` keys; past that the key whose window began first is forgotten. Safe to call
// from any thread.
class GuessLimiter final {
 public:
  struct Options {
    int limit = 5;
    std::int64_t windowMs = 60'000;
    std::size_t maxKeys = 100'000;
  };

  explicit GuessLimiter(Options options) : options_(options) {}

  // The milliseconds until the first of `keys` that is refused may guess again; 0 when none is.
  std::int64_t waitMs(const std::vector<std::string>& keys, std::int64_t nowMs);
  void recordWrongGuess(const std::vector<std::string>& keys, std::int64_t nowMs);

 private:
  struct Window {
    std::int64_t startMs = 0;
    int wrong = 0;
  };

  void forgetOne(std::int64_t nowMs);

  Options options_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace pelmora::server
