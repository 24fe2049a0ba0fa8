#include "features/support/Formatting.h"

#include <charconv>

namespace pelmora {

std::vector<std::string_view> splitText(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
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
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string dollarText(std::uint64_t cents, WholeCents whole) {
  const std::string dollars = std::to_string(cents / 100);
  std::string text = "$";
  text.reserve(dollars.size() + dollars.size() / 3 + 4);
  for (std::size_t i = 0; i < dollars.size(); ++i) {
    if (i > 0 && (dollars.size() - i) % 3 == 0) text += ',';
    text += dollars[i];
  }
  const auto rest = static_cast<unsigned>(cents % 100);
  if (rest == 0 && whole == WholeCents::LEFT_OUT) return text;
  text += '.';
  text += static_cast<char>('0' + rest / 10);
  text += static_cast<char>('0' + rest % 10);
  return text;
}

std::uint64_t magnitudeOf(std::int64_t cents) {
  return cents < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
}

}  // namespace pelmora
