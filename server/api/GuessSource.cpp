/*
 * Reduces a network address to fixed bytes: a kind byte, then the address whole for IPv4 or only
 * its first eight bytes for IPv6. text() reads those bytes back into a readable name.
 */
#include "server/api/GuessSource.h"

#include <algorithm>

namespace pelmora::server {

GuessSource GuessSource::of(const NetAddress& address) {
  GuessSource source;
  // Every byte stays zero, the None kind, so all requests without an address share one source.
  if (address.empty()) return source;
  const NetAddress::Bytes& bytes = address.bytes();
  if (address.isLoopback()) {
    source.bytes_[0] = Loopback;
  } else if (address.isV4()) {
    source.bytes_[0] = V4;
    std::copy(bytes.begin(), bytes.end(), source.bytes_.begin() + 1);
  } else {
    source.bytes_[0] = V6Prefix;
    // The other eight bytes stay zero, so every address in one /64 yields equal bytes.
    std::copy(bytes.begin(), bytes.begin() + 8, source.bytes_.begin() + 1);
  }
  return source;
}

std::string GuessSource::text() const {
  NetAddress::Bytes bytes{};
  // For a prefix the zeroed tail prints as the prefix's own address.
  std::copy(bytes_.begin() + 1, bytes_.end(), bytes.begin());
  switch (bytes_[0]) {
    case Loopback:
      return "loopback";
    case V4:
      return NetAddress::v6(bytes).text();
    case V6Prefix:
      return NetAddress::v6(bytes).text() + "/64";
    default:
      return "none";
  }
}

}  // namespace pelmora::server
