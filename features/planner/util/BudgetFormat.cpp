#include "features/planner/util/BudgetFormat.h"

#include "features/support/Formatting.h"
#include "features/support/Parsing.h"

#include <limits>
#include <optional>

namespace pelmora {
namespace {

struct YearMonth {
  std::int64_t year = 0;
  int index = 0;  // 0 = January
};

std::optional<YearMonth> parseMonth(std::string_view month) {
  std::size_t dash = month.find('-');
  if (dash == std::string_view::npos || month.find('-', dash + 1) != std::string_view::npos) return std::nullopt;
  // Neither piece can hold a "-", so neither number is negative.
  auto year = parseInt32(month.substr(0, dash));
  auto number = parseInt32(month.substr(dash + 1));
  if (!year || !number || *number < 1 || *number > 12) return std::nullopt;
  return YearMonth{*year, static_cast<int>(*number - 1)};
}

}  // namespace

std::string formatCents(std::int64_t cents) { return formatSignedCents(cents < 0 ? "-" : "", cents); }

std::string formatSignedCents(std::string_view sign, std::int64_t cents) {
  return std::string(sign) + dollarText(magnitudeOf(cents));
}

std::string monthLabel(std::string_view month) {
  auto parsed = parseMonth(month);
  if (!parsed) return std::string(month);
  return std::string(kMonthNames[parsed->index]) + " " + std::to_string(parsed->year);
}

std::string shortMonthLabel(std::string_view month) {
  auto parsed = parseMonth(month);
  if (!parsed) return std::string(month);
  return kMonthAbbreviations[parsed->index];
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
