#include "features/planner/projection/PortfolioProjectionViewModel.h"

#include <sstream>

namespace pelmora {
namespace {

std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

template <class T>
std::string listText(const std::vector<T>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i].toString();
  return text + "]";
}

}  // namespace

std::string ProjectionInputs::toString() const {
  return "ProjectionInputs(startingValueCents=" + number(startingValueCents) +
         ", contributionCents=" + number(contributionCents) +
         ", monthlyContributions=" + (monthlyContributions ? "true" : "false") +
         ", timeFrameYears=" + std::to_string(timeFrameYears) + ", annualRateOfReturn=" + number(annualRateOfReturn) +
         ")";
}

std::string YearlyPortfolioProjectionSnapshot::toString() const {
  return "YearlyPortfolioProjectionSnapshot(year=" + std::to_string(year) +
         ", contributionsCents=" + number(contributionsCents) + ", growthCents=" + number(growthCents) + ")";
}

std::string ProjectionResult::toString() const {
  return "ProjectionResult(finalValueCents=" + number(finalValueCents) +
         ", totalContributionsCents=" + number(totalContributionsCents) +
         ", totalGrowthCents=" + number(totalGrowthCents) + ", yearlySnapshots=" + listText(yearlySnapshots) + ")";
}

std::string ChartDataPointViewModel::toString() const {
  return "ChartDataPointViewModel(year=" + std::to_string(year) + ", contributions=" + number(contributions) +
         ", growth=" + number(growth) + ")";
}

std::string SnapshotTableRowViewModel::toString() const {
  return "SnapshotTableRowViewModel(year=" + std::to_string(year) +
         ", formattedContributions=" + formattedContributions + ", formattedGrowth=" + formattedGrowth +
         ", formattedPortfolioValue=" + formattedPortfolioValue + ")";
}

std::string ProjectionViewModel::toString() const {
  return "ProjectionViewModel(formattedFinalValue=" + formattedFinalValue +
         ", formattedTotalContributions=" + formattedTotalContributions +
         ", formattedTotalGrowth=" + formattedTotalGrowth + ", growthPercentage=" + number(growthPercentage) +
         ", chartData=" + listText(chartData) + ", tableData=" + listText(tableData) + ")";
}

}  // namespace pelmora
