#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace pelmora::server {

// Which household an "Authorization" header belongs to, remembered for a few seconds so that
// sharing the serving threads costs most requests no read of their own. Only a hash of the header
// is kept, never the token: two headers with one hash would share a household's threads, which
// decides nothing but whose turn it is. A revoked token or a member who moved is looked up again
// once its entry runs out. Safe to use from any thread.
class HouseholdKeys final {
 public:
  using Lookup = std::function<std::optional<std::int64_t>()>;

  explicit HouseholdKeys(std::chrono::steady_clock::duration lifetime = std::chrono::seconds(10),
                         std::size_t capacity = 10000)
      : lifetime_(lifetime), capacity_(capacity) {}
  HouseholdKeys(const HouseholdKeys&) = delete;
  HouseholdKeys& operator=(const HouseholdKeys&) = delete;

  // The household remembered for `authorization`, else what `lookup` finds (remembered when it
  // finds one).
  std::optional<std::int64_t> find(std::string_view authorization, const Lookup& lookup);
  // The household remembered for `authorization`, without a lookup.
  std::optional<std::int64_t> remembered(std::string_view authorization);

 private:
  struct Entry {
    std::int64_t household = 0;
    std::chrono::steady_clock::time_point expires;
  };

  const std::chrono::steady_clock::duration lifetime_;
  const std::size_t capacity_;
  std::mutex mutex_;
  std::unordered_map<std::size_t, Entry> entries_;
};

}  // namespace pelmora::server
