/*
 * Builds the fixed 17-byte source keys from addresses, with one kind byte followed by address
 * bytes. It narrows IPv6 keys to their /56 and /48 and prints keys for logs.
 */
#include "server/api/NetworkKey.h"

#include <algorithm>
#include <functional>

namespace pelmora::server {

namespace {

// Bytes kept of the /64 prefix: 7 bytes are 56 bits, 6 are 48.
constexpr std::size_t kNetworkBytes[NetworkKey::kNetworks] = {7, 6};  // a /56, a /48

}  // namespace

NetworkKey NetworkKey::of(const NetAddress& address) {
  NetworkKey source;
  if (address.empty()) return source;
  const NetAddress::Bytes& bytes = address.bytes();
  if (address.isLoopback()) {
    source.bytes_[0] = Loopback;
  } else if (address.isV4()) {
    source.bytes_[0] = V4;
    // The whole mapped address is kept, so each IPv4 address is its own key.
    std::copy(bytes.begin(), bytes.end(), source.bytes_.begin() + 1);
  } else {
    source.bytes_[0] = V6Prefix;
    // Only the first 8 bytes are kept and the rest stay zero, so every host of one /64 gives the
    // same key.
    std::copy(bytes.begin(), bytes.begin() + 8, source.bytes_.begin() + 1);
  }
  return source;
}

NetworkKey NetworkKey::network(std::size_t level) const {
  // Loopback, IPv4, no address and a /48 come back unchanged, which is how they count as their own
  // networks.
  if (bytes_[0] != V6Prefix && bytes_[0] != V6Network56) return *this;
  // Any level past the widest gives the /48.
  level = std::min(level, kNetworks - 1);
  NetworkKey network;
  network.bytes_[0] = level == 0 ? V6Network56 : V6Network48;
  std::copy_n(bytes_.begin() + 1, kNetworkBytes[level], network.bytes_.begin() + 1);
  return network;
}

std::string NetworkKey::text() const {
  NetAddress::Bytes bytes{};
  // The zero bytes after a prefix print as "::", as in "2001:db8:1::/48".
  std::copy(bytes_.begin() + 1, bytes_.end(), bytes.begin());
  switch (bytes_[0]) {
    case Loopback:
      return "loopback";
    case V4:
      // The bytes are the mapped form, which text() prints dotted.
      return NetAddress::v6(bytes).text();
    case V6Prefix:
      return NetAddress::v6(bytes).text() + "/64";
    case V6Network56:
      return NetAddress::v6(bytes).text() + "/56";
    case V6Network48:
      return NetAddress::v6(bytes).text() + "/48";
    default:
      return "none";
  }
}

std::size_t NetworkKeyHash::operator()(const NetworkKey& source) const {
  return std::hash<std::string_view>{}(source.key());
}

}  // namespace pelmora::server
