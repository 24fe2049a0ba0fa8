#include "server/http/HouseholdKeys.h"

#include <string>

namespace pelmora::server {

std::optional<std::int64_t> HouseholdKeys::remembered(std::string_view authorization) {
  std::size_t key = std::hash<std::string_view>{}(authorization);
  std::lock_guard lock(mutex_);
  auto entry = entries_.find(key);
  if (entry != entries_.end() && entry->second.expires > std::chrono::steady_clock::now())
    return entry->second.household;
  return std::nullopt;
}

std::optional<std::int64_t> HouseholdKeys::find(std::string_view authorization, const Lookup& lookup) {
  if (auto household = remembered(authorization)) return household;
  std::size_t key = std::hash<std::string_view>{}(authorization);
  auto now = std::chrono::steady_clock::now();
  std::optional<std::int64_t> household = lookup();
  if (!household) return std::nullopt;
  std::lock_guard lock(mutex_);
  // Entries past their time are dropped all at once when the map is full: a flood of tokens
  // cannot grow it, and the households in use are found again within one read each.
  if (entries_.size() >= capacity_) entries_.clear();
  entries_[key] = Entry{*household, now + lifetime_};
  return household;
}

}  // namespace pelmora::server
