/*
 * Builds Party keys from a kind, a 64-bit id and a network key, and hashes all three fields
 * together, so equal parties always land in the same bucket.
 */
#include "server/http/Party.h"

#include <functional>

namespace pelmora::server {

Party Party::household(std::int64_t id) {
  Party party;
  party.kind_ = Household;
  party.id_ = static_cast<std::uint64_t>(id);
  return party;
}

Party Party::token(std::string_view token) {
  Party party;
  party.kind_ = Token;
  party.id_ = std::hash<std::string_view>{}(token);
  return party;
}

Party Party::network(const NetworkKey& network) {
  Party party;
  party.kind_ = Network;
  party.network_ = network;
  return party;
}

std::optional<Party> Party::home() const {
  if (kind_ != Network) return std::nullopt;
  NetworkKey wider = network_.slash48();
  // A network already as wide as its /48 has no separate home.
  if (wider == network_) return std::nullopt;
  return network(wider);
}

std::size_t PartyHash::operator()(const Party& party) const {
  std::size_t hash = NetworkKeyHash{}(party.network_);
  // Folds the id's hash into the network's, then the kind.
  hash ^= std::hash<std::uint64_t>{}(party.id_) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash ^ party.kind_;
}

}  // namespace pelmora::server
