// Percent-encoding of ids and query values, and the host parsing of the bearer client.

#include "services/api/UrlEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower-case digits are never written
}

// Checks that `encoded` holds only unreserved characters and %XX, and gives back what it decodes to.
std::string decodeOrAbort(const std::string& encoded) {
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (isUnreserved(encoded[i])) {
      decoded += encoded[i];
      continue;
    }
    if (encoded[i] != '%' || i + 2 >= encoded.size() || hexValue(encoded[i + 1]) < 0 || hexValue(encoded[i + 2]) < 0) {
      std::abort();
    }
    decoded += static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
    i += 2;
  }
  return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmora;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string segment = encodePathSegment(input);
  if (decodeOrAbort(segment) != input || segment == "." || segment == "..") std::abort();
  if (decodeOrAbort(encodeQueryValue(input)) != input) std::abort();

  // The host is a piece of the address that can hold nothing that ends or splits an authority.
  const std::string host = urlHost(input);
  if (input.find(host) == std::string_view::npos) std::abort();
  if (host.find_first_of("/?#@") != std::string::npos) std::abort();
  return 0;
}
