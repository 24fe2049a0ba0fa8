#include "features/planner/projection/PortfolioProjectionPresenter.h"

#include "features/planner/util/BudgetFormat.h"
#include "features/support/Parsing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>
#include <string_view>

namespace pelmora {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

std::size_t digitsAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

// A sign, digits with an optional fraction, an optional exponent; or a sign and "nan", "inf" or
// "infinity". Hexadecimal forms and thousands separators are not numbers here.
bool isNumberText(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::string_view rest = text.substr(at);
  if (equalsIgnoringCase(rest, "nan") || equalsIgnoringCase(rest, "inf") || equalsIgnoringCase(rest, "infinity")) {
    return true;
  }
  std::size_t whole = digitsAt(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = digitsAt(text, at + 1);
    at += 1 + fraction;
  }
  if (whole == 0 && fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t exponent = digitsAt(text, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == text.size();
}

// The number a text names, 0 when it names none. Beyond the range of a double it is an infinity
// and the non-numbers come through as they are: the callers decide what they mean.
double readNumber(std::string_view text) {
  std::string number(trimmed(text));
  if (!isNumberText(number)) return 0;
  // The decimal point is "." whatever locale the program runs in.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtod_l(number.c_str(), nullptr, cLocale);
}

// Whole cents, ties to even ("0.125" gives 12). "nan", "inf" and numbers whose cents lie beyond
// the range of a double name no amount that can be computed with, and count as 0 like any text
// that does not read. A huge finite amount stays the cents it is (the money texts hold at their
// largest value); a negative one stays negative, infinite or not, so it is refused as negative.
double readCents(std::string_view text) {
  const double cents = std::nearbyint(readNumber(text) * 100.0);
  if (std::isnan(cents) || cents == std::numeric_limits<double>::infinity()) return 0;
  return cents;
}

// Two decimals always; rounded ties to even and held to the 64-bit range first.
std::string formatUsd(double cents) {
  double rounded = std::nearbyint(cents);
  std::int64_t whole = 0;
  if (std::isnan(rounded)) {
    whole = 0;
  } else if (rounded >= 0x1p63) {
    whole = std::numeric_limits<std::int64_t>::max();
  } else if (rounded < -0x1p63) {
    whole = std::numeric_limits<std::int64_t>::min();
  } else {
    whole = static_cast<std::int64_t>(rounded);
  }
  return formatCents(whole);
}

}  // namespace

void PortfolioProjectionPresenter::hideLoading(std::function<void()> callback) {
  if (callback) callback();
}

void PortfolioProjectionPresenter::presentResult(const ProjectionResult& result) {
  ProjectionViewModel model;
  if (result.totalContributionsCents != 0) {
    model.growthPercentage = result.totalGrowthCents / result.totalContributionsCents * 100;
  }
  model.formattedFinalValue = formatUsd(result.finalValueCents);
  model.formattedTotalContributions = formatUsd(result.totalContributionsCents);
  model.formattedTotalGrowth = formatUsd(result.totalGrowthCents);
  for (const auto& snapshot : result.yearlySnapshots) {
    model.chartData.push_back({snapshot.year, snapshot.contributionsCents / 100, snapshot.growthCents / 100});
    model.tableData.push_back({snapshot.year, formatUsd(snapshot.contributionsCents), formatUsd(snapshot.growthCents),
                               formatUsd(snapshot.contributionsCents + snapshot.growthCents)});
  }
  view()->renderResult(model);
}

void PortfolioProjectionPresenter::presentError(const std::string& message) { view()->renderError(message); }

void PortfolioProjectionPresenter::presentClearInputs() { view()->renderClear(); }

void PortfolioProjectionPresenter::didNavigateBack() { forward(&PortfolioProjectionPresentableListener::close); }

void PortfolioProjectionPresenter::didTapCalculate(const std::string& startingValue, const std::string& contribution,
                                                   bool monthly, const std::string& timeFrame,
                                                   const std::string& annualRate) {
  ProjectionInputs inputs;
  inputs.startingValueCents = readCents(startingValue);
  inputs.contributionCents = readCents(contribution);
  inputs.monthlyContributions = monthly;
  // Whole years as the one integer reader takes them; anything else counts as none.
  inputs.timeFrameYears = parseInt32(timeFrame).value_or(0);
  inputs.annualRateOfReturn = readNumber(annualRate) / 100;
  forward(&PortfolioProjectionPresentableListener::calculate, inputs);
}

void PortfolioProjectionPresenter::didTapClear() { forward(&PortfolioProjectionPresentableListener::clear); }

}  // namespace pelmora
