#pragma once

#include "server/api/NetAddress.h"

#include <array>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora::server {

// The key a client is counted under in every pool: its password guesses, its places among the
// waiting sign-ins, its serving turns, its room for answers and its shares. An address is no
// identity: the machine itself (127/8 and ::1, over IPv4 or IPv6) is one source, and one IPv6 host
// holds a whole /64, so each of those counts as one source; an IPv4 address counts as itself. A
// request without an address is a source of its own. Kept in a few fixed bytes, so a key of it
// costs the same whatever the client sent.
//
// A person holds more than one source: a home gets an IPv6 /56 or /48 and hands out a /64 to
// each of its networks. So every pool that gives a source a share also counts the source's
// networks (see NetworkShares): its /56, which holds the share of one source, and its /48, which
// holds the share of two. A household holds one IPv4 address (its router's), so an IPv4 source,
// the machine itself and a request without an address are their own networks.
class NetworkKey final {
 public:
  // The networks a source is counted in besides itself, narrowest first.
  static constexpr std::size_t kNetworks = 2;

  NetworkKey() = default;  // the source of a request without an address
  static NetworkKey of(const NetAddress& address);

  // The bytes the limits key it by.
  std::string_view key() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
  // "loopback", "192.0.2.1", "2001:db8:1:2::/64", "2001:db8:1::/48", or "none".
  std::string text() const;
  // Its /56 (level 0) and its /48 (level 1); itself where it is its own network.
  NetworkKey network(std::size_t level) const;
  // The network whose share it takes: its /56, itself where it is its own network.
  NetworkKey slash56() const { return network(0); }
  // The home network its /56 is counted in: its /48, itself where it is its own network.
  NetworkKey slash48() const { return network(1); }
  // Whether it is counted under `key`: `key` is itself or one of its networks.
  bool within(const NetworkKey& key) const { return key == *this || key == slash56() || key == slash48(); }

  friend auto operator<=>(const NetworkKey&, const NetworkKey&) = default;

 private:
  enum Kind : unsigned char { None, Loopback, V4, V6Prefix, V6Network56, V6Network48 };

  std::array<unsigned char, 17> bytes_{};  // the kind, then the address (or prefix) it keeps
};

// A fixed-size hash of a source, for unordered maps keyed by one.
struct NetworkKeyHash {
  std::size_t operator()(const NetworkKey& source) const;
};

}  // namespace pelmora::server
