/*
 * Parses, classifies and prints addresses held as 16 bytes, with IPv4 in its mapped form
 * ::ffff:a.b.c.d. Every inet_pton call gets a NUL-terminated copy of the text.
 */
#include "server/api/NetAddress.h"

#include <arpa/inet.h>

#include <algorithm>

namespace pelmora::server {

namespace {

// The IPv6 bound also covers every dotted IPv4 text.
constexpr std::size_t kLongestText = INET6_ADDRSTRLEN;  // with its terminator

bool hasMappedPrefix(const NetAddress::Bytes& bytes) {
  // Ten zero bytes, then 0xff 0xff: the ::ffff:0:0/96 prefix.
  return std::all_of(bytes.begin(), bytes.begin() + 10, [](unsigned char b) { return b == 0; }) && bytes[10] == 0xff &&
         bytes[11] == 0xff;
}

}  // namespace

NetAddress NetAddress::v4(std::uint32_t hostOrder) {
  Bytes bytes{};
  bytes[10] = bytes[11] = 0xff;
  // Bytes 12 to 15 take the address high byte first: 0xC0000201 gives 192, 0, 2, 1.
  for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<unsigned char>(hostOrder >> (24 - 8 * i));
  return NetAddress(bytes);
}

NetAddress NetAddress::fromText(std::string_view text) {
  // A text this long leaves no room for the terminator.
  if (text.empty() || text.size() >= kLongestText) return {};
  char terminated[kLongestText] = {};
  std::copy(text.begin(), text.end(), terminated);
  unsigned char v4bytes[4];
  if (inet_pton(AF_INET, terminated, v4bytes) == 1) {
    return v4(std::uint32_t{v4bytes[0]} << 24 | std::uint32_t{v4bytes[1]} << 16 | std::uint32_t{v4bytes[2]} << 8 |
              v4bytes[3]);
  }
  Bytes bytes{};
  if (inet_pton(AF_INET6, terminated, bytes.data()) != 1) return {};
  return NetAddress(bytes);
}

bool NetAddress::isV4() const { return valid_ && hasMappedPrefix(bytes_); }

bool NetAddress::isLoopback() const {
  if (!valid_) return false;
  if (isV4()) return bytes_[12] == 127;
  // Only ::1 here; mapped 127/8 was handled above.
  return std::all_of(bytes_.begin(), bytes_.end() - 1, [](unsigned char b) { return b == 0; }) && bytes_[15] == 1;
}

std::string NetAddress::text() const {
  if (!valid_) return {};
  char text[kLongestText] = {};
  if (isV4()) {
    inet_ntop(AF_INET, bytes_.data() + 12, text, sizeof text);
  } else {
    inet_ntop(AF_INET6, bytes_.data(), text, sizeof text);
  }
  return text;
}

}  // namespace pelmora::server
