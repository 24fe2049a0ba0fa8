/*
 * Percent-encodes path segments and query values byte by byte, keeping only unreserved characters,
 * and slices the host out of an absolute URL with plain string searches and no validation.
 */
#include "services/api/UrlEncoding.h"

namespace pelmora {

namespace {

// Plain ASCII ranges, so every byte above 127, such as each byte of a UTF-8 letter, is escaped.
bool isUnreserved(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  if (c >= '0' && c <= '9') return true;
  return c == '-' || c == '.' || c == '_' || c == '~';
}

// High nibble first: a space (0x20) becomes "%20", byte 0xE9 becomes "%E9".
void appendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

std::string encodeUnreserved(std::string_view text) {
  std::string out;
  // Reserves the unescaped size; each escaped byte adds three characters.
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      appendEscaped(out, c);
    }
  }
  return out;
}

}  // namespace

std::string encodePathSegment(std::string_view segment) {
  // Dots are unreserved, yet a segment made only of them is a dot-segment that clients and servers
  // resolve against the path.
  if (segment == "." || segment == "..") {
    std::string out;
    for (char ch : segment) appendEscaped(out, static_cast<unsigned char>(ch));
    return out;
  }
  return encodeUnreserved(segment);
}

std::string encodeQueryValue(std::string_view value) { return encodeUnreserved(value); }

std::string urlHost(std::string_view url) {
  const std::size_t schemeEnd = url.find("://");
  // A URL with no "://" (a relative path) has no host.
  if (schemeEnd == std::string_view::npos) return {};
  std::string_view authority = url.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  // A bracketed IPv6 literal keeps its brackets and drops only what follows ']', since its colons
  // are not a port separator; with no ']', npos + 1 wraps to 0 and the host is empty.
  if (!authority.empty() && authority.front() == '[') return std::string(authority.substr(0, authority.find(']') + 1));
  return std::string(authority.substr(0, authority.find(':')));
}

}  // namespace pelmora
