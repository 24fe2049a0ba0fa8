#pragma once

#include "server/api/NetworkKey.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelmora::server {

// Whose a request's turn or an answer is, kept in a few fixed bytes so that keying by it costs the
// same whatever the client sent: a household by its id, a client by (a hash of) the token it sent
// while the token's household is not known, a client's network, or nobody (a client without a token,
// within its source).
class Party final {
 public:
  Party() = default;  // nobody
  static Party household(std::int64_t id);
  static Party token(std::string_view token);
  static Party network(const NetworkKey& network);

  // The home network a client's network is counted in besides itself (its /48), for a network
  // that has one wider than itself; nothing for any other party.
  std::optional<Party> home() const;

  friend auto operator<=>(const Party&, const Party&) = default;

 private:
  friend struct PartyHash;
  enum Kind : unsigned char { Nobody, Household, Token, Network };

  Kind kind_ = Nobody;
  std::uint64_t id_ = 0;  // the household's id, or the token's hash
  NetworkKey network_;
};

struct PartyHash {
  std::size_t operator()(const Party& party) const;
};

}  // namespace pelmora::server
