/*
 * Writes dollar amounts from unsigned cents, and takes the magnitude of signed cents without
 * signed overflow.
 */
#include "features/support/Formatting.h"

namespace pelmora {

std::string dollarText(std::uint64_t cents, WholeCents whole) {
  const std::string dollars = std::to_string(cents / 100);
  std::string text = "$";
  text.reserve(dollars.size() + dollars.size() / 3 + 4);
  for (std::size_t i = 0; i < dollars.size(); ++i) {
    // A comma goes before each digit that starts a group of three counted from the right: "1234"
    // puts one before index 1.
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
