/*
 * Counts what each source and its wider networks hold in one map. levels() lists the keys a source
 * is counted under, and crowded(), add() and remove() each walk that same list, so the counts stay
 * in step.
 */
#include "server/api/NetworkShares.h"

namespace pelmora::server {

std::array<std::pair<NetworkKey, std::size_t>, 1 + NetworkKey::kNetworks> NetworkShares::levels(
    const NetworkKey& source, std::size_t& count) const {
  std::array<std::pair<NetworkKey, std::size_t>, 1 + NetworkKey::kNetworks> keys{};
  // The limits for the source, its /56 and its /48: with share 3 they are 3, 3 and 6.
  const std::size_t shares[1 + NetworkKey::kNetworks] = {share_, share_, 2 * share_};
  count = 0;
  for (std::size_t level = 0; level <= NetworkKey::kNetworks; ++level) {
    NetworkKey key = level == 0 ? source : source.network(level - 1);
    // A key that repeats the one before is skipped. An IPv4 source appears once, under share_, and
    // a /48 source's level 1 is skipped.
    if (count > 0 && keys[count - 1].first == key) continue;
    keys[count++] = {key, shares[level]};
  }
  return keys;
}

std::optional<NetworkKey> NetworkShares::crowded(const NetworkKey& source, std::size_t amount) const {
  std::size_t count = 0;
  auto keys = levels(source, count);
  for (std::size_t i = 0; i < count; ++i) {
    // Levels are checked narrowest first, so the first one that overflows is returned.
    if (held(keys[i].first) + amount > keys[i].second) return keys[i].first;
  }
  return std::nullopt;
}

void NetworkShares::add(const NetworkKey& source, std::size_t amount) {
  std::size_t count = 0;
  auto keys = levels(source, count);
  for (std::size_t i = 0; i < count; ++i) held_[keys[i].first] += amount;
}

void NetworkShares::remove(const NetworkKey& source, std::size_t amount) {
  std::size_t count = 0;
  auto keys = levels(source, count);
  for (std::size_t i = 0; i < count; ++i) {
    auto found = held_.find(keys[i].first);
    if (found == held_.end()) continue;
    // Counts never wrap below zero, and a key that reaches zero is erased, so the map holds only
    // keys with something held.
    if (found->second <= amount) {
      held_.erase(found);
    } else {
      found->second -= amount;
    }
  }
}

std::size_t NetworkShares::held(const NetworkKey& key) const {
  auto found = held_.find(key);
  return found == held_.end() ? 0 : found->second;
}

}  // namespace pelmora::server
