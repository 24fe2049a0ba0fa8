#pragma once

#include "server/api/NetAddress.h"

#include <array>
#include <compare>
#include <string>
#include <string_view>

namespace pelmora::server {

// The source that a client's guesses, its places among the waiting sign-ins and its turns are
// counted under. An address is no identity: the machine itself (127/8 and ::1, over IPv4 or IPv6)
// is one source, and one IPv6 host holds a whole /64, so each of those counts as one source; an
// IPv4 address counts as itself. A request without an address is a source of its own. Kept in a
// few fixed bytes, so a key of it costs the same whatever the client sent.
class GuessSource final {
 public:
  GuessSource() = default;  // the source of a request without an address
  static GuessSource of(const NetAddress& address);

  // The bytes the limits key it by.
  std::string_view key() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
  // "loopback", "192.0.2.1", "2001:db8:1:2::/64", or "none".
  std::string text() const;

  friend auto operator<=>(const GuessSource&, const GuessSource&) = default;

 private:
  enum Kind : unsigned char { None, Loopback, V4, V6Prefix };

  std::array<unsigned char, 17> bytes_{};  // the kind, then the address (or prefix) it keeps
};

}  // namespace pelmora::server
