/*
 * Decodes percent escapes in query text and splits request paths into decoded segments.
 */
#include "server/api/PercentDecoding.h"

namespace pelmora::server {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percentDecode(std::string_view text, PlusSign plus) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A "%" without two hex digits after it is copied literally, as are "%4" at the end and "%zz".
    int high = c == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    int low = high >= 0 ? hexValue(text[i + 2]) : -1;
    if (low >= 0) {
      // "%41" gives 'A'; "%00" gives a NUL byte.
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += c == '+' && plus == PlusSign::Blank ? ' ' : c;
    }
  }
  return decoded;
}

std::optional<std::vector<std::string>> pathSegments(std::string_view path) {
  // A path must start with "/"; "/" alone gives one empty segment.
  if (path.empty() || path.front() != '/') return std::nullopt;
  path.remove_prefix(1);
  std::vector<std::string> segments;
  for (;;) {
    auto slash = path.find('/');
    // Splitting happens before decoding, so "%2F" stays inside its segment. A trailing slash adds
    // an empty last segment.
    segments.push_back(percentDecode(path.substr(0, slash)));
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

}  // namespace pelmora::server
