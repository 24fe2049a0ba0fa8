#include "features/household/join/InviteCodeText.h"

#include "services/values/UnicodeWhitespace.h"

#include <optional>
#include <string_view>

namespace pelmora {
namespace {

std::optional<int> hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "%XY" becomes its byte; a "%" not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      std::optional<int> high = hexValue(text[i + 1]);
      std::optional<int> low = hexValue(text[i + 2]);
      if (high && low) {
        decoded.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

}  // namespace

std::string inviteCodeFrom(const std::string& typed) {
  const std::string text = trimWhitespace(typed);
  if (text.find('/') == std::string::npos) return typed;
  std::string_view link = text;
  link = link.substr(0, link.find_first_of("?#"));
  while (!link.empty() && link.back() == '/') link.remove_suffix(1);
  return percentDecoded(link.substr(link.find_last_of('/') + 1));
}

}  // namespace pelmora
