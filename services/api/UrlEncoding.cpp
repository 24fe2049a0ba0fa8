#include "services/api/UrlEncoding.h"

namespace pelmora {

namespace {

bool isUnreserved(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  if (c >= '0' && c <= '9') return true;
  return c == '-' || c == '.' || c == '_' || c == '~';
}

void appendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

std::string encodeUnreserved(std::string_view text) {
  std::string out;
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

}  // namespace pelmora
