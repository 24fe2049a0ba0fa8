#include "features/planner/util/BudgetFormat.h"

#include <array>
#include <limits>
#include <optional>

namespace pelmora {
namespace {

constexpr std::array<const char*, 12> MONTH_NAMES = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> MONTH_ABBREVIATIONS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct YearMonth {
  std::int64_t year = 0;
  int index = 0;  // 0 = January
};

// "$" and the grouped dollars and two cent digits of a magnitude.
std::string moneyText(std::uint64_t magnitude) {
  std::string dollars = std::to_string(magnitude / 100);
  std::string grouped;
  grouped.reserve(dollars.size() + dollars.size() / 3);
  for (std::size_t i = 0; i < dollars.size(); ++i) {
    if (i > 0 && (dollars.size() - i) % 3 == 0) grouped += ',';
    grouped += dollars[i];
  }
  unsigned cents = static_cast<unsigned>(magnitude % 100);
  std::string text = "$" + grouped + ".";
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}

// The magnitude as an unsigned number, so that the lowest value needs no negation in its own type.
std::uint64_t magnitudeOf(std::int64_t cents) {
  return cents < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
}

// Decimal digits with at most one leading "+", fitting in 32 signed bits; leading zeros allowed.
std::optional<std::int64_t> readNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return value;
}

std::optional<YearMonth> parseMonth(std::string_view month) {
  std::size_t dash = month.find('-');
  if (dash == std::string_view::npos || month.find('-', dash + 1) != std::string_view::npos) return std::nullopt;
  auto year = readNumber(month.substr(0, dash));
  auto number = readNumber(month.substr(dash + 1));
  if (!year || !number || *number < 1 || *number > 12) return std::nullopt;
  return YearMonth{*year, static_cast<int>(*number - 1)};
}

}  // namespace

std::string formatCents(std::int64_t cents) { return formatSignedCents(cents < 0 ? "-" : "", cents); }

std::string formatSignedCents(std::string_view sign, std::int64_t cents) {
  return std::string(sign) + moneyText(magnitudeOf(cents));
}

std::string monthLabel(std::string_view month) {
  auto parsed = parseMonth(month);
  if (!parsed) return std::string(month);
  return std::string(MONTH_NAMES[parsed->index]) + " " + std::to_string(parsed->year);
}

std::string shortMonthLabel(std::string_view month) {
  auto parsed = parseMonth(month);
  if (!parsed) return std::string(month);
  return MONTH_ABBREVIATIONS[parsed->index];
}

std::string shiftMonth(std::string_view month, std::int32_t delta) {
  auto parsed = parseMonth(month);
  if (!parsed) return std::string(month);
  // Years fit in 32 bits, so the count of months fits easily in 64.
  std::int64_t t = parsed->year * 12 + parsed->index + delta;
  constexpr std::int64_t kLastMonth = std::int64_t{std::numeric_limits<std::int32_t>::max()} * 12 + 11;
  // Outside the months a key can name the step is refused, so every key stays readable.
  if (t < 0 || t > kLastMonth) return std::string(month);
  int number = static_cast<int>(t % 12) + 1;
  std::string text = std::to_string(t / 12) + "-";
  if (number < 10) text += '0';
  return text + std::to_string(number);
}

}  // namespace pelmora
