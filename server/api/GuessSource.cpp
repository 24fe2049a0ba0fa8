#include "server/api/GuessSource.h"

#include <arpa/inet.h>

#include <array>
#include <cstdio>

namespace pelmora::server {

namespace {

std::string prefix64(const std::array<unsigned char, 16>& bytes) {
  char text[48];
  std::snprintf(text, sizeof text, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0], bytes[1], bytes[2], bytes[3],
                bytes[4], bytes[5], bytes[6], bytes[7]);
  return text;
}

bool isMappedV4(const std::array<unsigned char, 16>& bytes) {
  for (int i = 0; i < 10; ++i) {
    if (bytes[i] != 0) return false;
  }
  return bytes[10] == 0xff && bytes[11] == 0xff;
}

std::string ofV4(const unsigned char* bytes) {
  if (bytes[0] == 127) return "127.0.0.0/8";
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

}  // namespace

std::string guessSource(std::string_view peerAddress) {
  std::string address(peerAddress);
  std::array<unsigned char, 16> bytes{};
  if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1) return ofV4(bytes.data());
  if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return address;
  if (isMappedV4(bytes)) return ofV4(bytes.data() + 12);
  return prefix64(bytes);
}

}  // namespace pelmora::server
