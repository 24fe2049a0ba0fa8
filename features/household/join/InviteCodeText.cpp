#include "features/household/join/InviteCodeText.h"

#include "services/values/UnicodeWhitespace.h"

#include <algorithm>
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

// The first word with a "/" in it: the link a message carries.
std::optional<std::string_view> linkIn(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t begin = text.find_first_not_of(kBlanks, at);
    if (begin == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(kBlanks, begin), text.size());
    std::string_view word = text.substr(begin, end - begin);
    if (word.find('/') != std::string_view::npos) return word;
    at = end;
  }
  return std::nullopt;
}

// The code a link ends in: its last path segment, without a query, a fragment or the marks a
// sentence puts after it ("…/join/CODE." or "(…/join/CODE)").
std::string codeOfLink(std::string_view link) {
  link = link.substr(0, link.find_first_of("?#"));
  while (!link.empty() && std::string_view("/.,;:!?)]>\"'").find(link.back()) != std::string_view::npos) {
    link.remove_suffix(1);
  }
  return percentDecoded(link.substr(link.find_last_of('/') + 1));
}

bool isCodeCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::optional<std::string> inviteCodeFrom(const std::string& typed) {
  const std::string text = trimWhitespace(typed);
  const std::optional<std::string_view> link = linkIn(text);
  const std::string written = link ? codeOfLink(*link) : text;
  std::string code;
  for (char c : written) {
    if (c == ' ' || c == '-' || c == '\t') continue;
    code.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (code.empty() || !std::all_of(code.begin(), code.end(), isCodeCharacter)) return std::nullopt;
  return code;
}

}  // namespace pelmora
