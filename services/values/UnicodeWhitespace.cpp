#include "services/values/UnicodeWhitespace.h"

#include <cstddef>
#include <optional>

namespace pelmora {

namespace {

bool isWhitespace(char32_t c) {
  if (c >= 0x09 && c <= 0x0D) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  switch (c) {
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return false;
  }
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of the well-formed sequence of `length` bytes at `text[at]`, if it is one.
std::optional<char32_t> decodeAt(std::string_view text, std::size_t at, std::size_t length) {
  if (at + length > text.size()) return std::nullopt;
  auto lead = static_cast<unsigned char>(text[at]);
  char32_t value;
  if (length == 1 && lead < 0x80) return lead;
  if (length == 2 && (lead & 0xE0) == 0xC0) {
    value = lead & 0x1F;
  } else if (length == 3 && (lead & 0xF0) == 0xE0) {
    value = lead & 0x0F;
  } else {
    return std::nullopt;  // no white space lies outside the first three byte lengths
  }
  for (std::size_t i = 1; i < length; ++i) {
    auto byte = static_cast<unsigned char>(text[at + i]);
    if (!isContinuation(byte)) return std::nullopt;
    value = (value << 6) | (byte & 0x3F);
  }
  const char32_t smallest = length == 2 ? 0x80 : 0x800;
  if (value < smallest) return std::nullopt;  // an overlong form is not a character
  return value;
}

// Byte length of the white-space character starting at `at`, or 0.
std::size_t whitespaceAt(std::string_view text, std::size_t at) {
  for (std::size_t length = 1; length <= 3; ++length) {
    auto c = decodeAt(text, at, length);
    if (c) return isWhitespace(*c) ? length : 0;
  }
  return 0;
}

// Byte length of the white-space character ending just before `end`, or 0.
std::size_t whitespaceBefore(std::string_view text, std::size_t end) {
  for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
    auto c = decodeAt(text, end - length, length);
    if (c) return isWhitespace(*c) ? length : 0;
  }
  return 0;
}

}  // namespace

std::string trimWhitespace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = whitespaceAt(text, begin);
    if (length == 0) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t length = whitespaceBefore(text, end);
    if (length == 0) break;
    end -= length;
  }
  return std::string(text.substr(begin, end - begin));
}

bool isBlank(std::string_view text) { return trimWhitespace(text).empty(); }

}  // namespace pelmora
