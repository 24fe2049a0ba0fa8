/*
 * Splits text into views on one separator, and reads a strictly whole signed 32-bit integer.
 */
#include "features/support/Parsing.h"

#include <charconv>

namespace pelmora {

std::vector<std::string_view> splitText(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      // The last piece, possibly empty, ends the list, so n separators give n+1 pieces.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
  // from_chars takes a "-" but not a "+"; a "+" is taken here, and only one sign in all.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects overflow and any trailing byte: "12a" stops at 'a', so end falls short of the text's
  // end.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace pelmora
