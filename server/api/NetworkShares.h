#pragma once

#include "server/api/NetworkKey.h"

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

namespace pelmora::server {

// What each source holds of one pool, counted for the source and for its networks too (see
// NetworkKey): the source and its /56 may each hold `share`, its /48 twice that, so the /64s of one
// home take the share of one source however many of them it uses. Not thread-safe: the pool that
// keeps it holds its own lock.
class NetworkShares final {
 public:
  explicit NetworkShares(std::size_t share) : share_(share == 0 ? 1 : share) {}

  std::size_t share() const { return share_; }
  // Whether `source` may hold `amount` more.
  bool fits(const NetworkKey& source, std::size_t amount) const { return !crowded(source, amount); }
  // The narrowest key `source` is counted under (itself, its /56, its /48) that has no room for
  // `amount` more; nothing when all have. What is held within it is what makes room for `source`.
  std::optional<NetworkKey> crowded(const NetworkKey& source, std::size_t amount) const;
  void add(const NetworkKey& source, std::size_t amount);
  void remove(const NetworkKey& source, std::size_t amount);
  // What `key` (a source, or a network) holds.
  std::size_t held(const NetworkKey& key) const;

 private:
  // The keys `source` is counted under, each with what it may hold; a network that is the source
  // itself is counted once, under the smallest of its shares.
  std::array<std::pair<NetworkKey, std::size_t>, 1 + NetworkKey::kNetworks> levels(const NetworkKey& source,
                                                                                   std::size_t& count) const;

  const std::size_t share_;
  std::unordered_map<NetworkKey, std::size_t, NetworkKeyHash> held_;
};

}  // namespace pelmora::server
