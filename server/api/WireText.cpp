/*
 * Text helpers for wire input: trimming ASCII whitespace, lowercasing, counting UTF-8 code points,
 * taking a name's first character and a loose email shape check.
 */
#include "server/api/WireText.h"

#include <algorithm>
#include <cctype>

namespace pelmora::server {

namespace {

// A fixed ASCII whitespace set that does not depend on the C locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool isBlank(std::string_view text) { return trim(text).empty(); }

std::string lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is two bytes but counts
// once.
std::size_t codePoints(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string initialOf(const std::string& name) {
  std::string trimmed = trim(name);
  if (trimmed.empty()) return "?";
  std::size_t length = 1;
  while (length < trimmed.size() && (static_cast<unsigned char>(trimmed[length]) & 0xC0) == 0x80) ++length;
  std::string initial = trimmed.substr(0, length);
  // Only a one-byte initial is uppercased; toupper on a lead byte would break the sequence.
  if (length == 1) initial[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(initial[0])));
  return initial;
}

bool looksLikeEmail(const std::string& email) {
  if (email.empty() || std::any_of(email.begin(), email.end(), isSpace)) return false;
  auto at = email.find('@');
  // Exactly one @, and not at the start.
  if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
  std::string domain = email.substr(at + 1);
  auto dot = domain.find('.');
  return dot != std::string::npos && dot > 0 && domain.back() != '.';
}

}  // namespace pelmora::server
