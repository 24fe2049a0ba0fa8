/*
 * Gives each projection record a text form, "Name(field=value, ...)". Numbers and flags are
 * written by record_text::numberText and vectors by record_text::listText. Texts that are already
 * formatted are joined in as they are.
 */
#include "features/planner/projection/PortfolioProjectionViewModel.h"

#include "services/api/RecordText.h"

namespace pelmora {
// monthlyContributions, a bool, goes through numberText like the numeric fields.
std::string ProjectionInputs::toString() const {
  return "ProjectionInputs(startingValueCents=" + record_text::numberText(startingValueCents) +
         ", contributionCents=" + record_text::numberText(contributionCents) +
         ", monthlyContributions=" + record_text::numberText(monthlyContributions) +
         ", timeFrameYears=" + record_text::numberText(timeFrameYears) +
         ", annualRateOfReturn=" + record_text::numberText(annualRateOfReturn) + ")";
}

std::string YearlyPortfolioProjectionSnapshot::toString() const {
  return "YearlyPortfolioProjectionSnapshot(year=" + record_text::numberText(year) +
         ", contributionsCents=" + record_text::numberText(contributionsCents) +
         ", growthCents=" + record_text::numberText(growthCents) + ")";
}

// The snapshots are written through listText, in the vector's order.
std::string ProjectionResult::toString() const {
  return "ProjectionResult(finalValueCents=" + record_text::numberText(finalValueCents) +
         ", totalContributionsCents=" + record_text::numberText(totalContributionsCents) +
         ", totalGrowthCents=" + record_text::numberText(totalGrowthCents) +
         ", yearlySnapshots=" + record_text::listText(yearlySnapshots) + ")";
}

std::string ChartDataPointViewModel::toString() const {
  return "ChartDataPointViewModel(year=" + record_text::numberText(year) +
         ", contributions=" + record_text::numberText(contributions) + ", growth=" + record_text::numberText(growth) +
         ")";
}

// The three money texts go in without quotes or escaping, exactly as the presenter formatted them.
std::string SnapshotTableRowViewModel::toString() const {
  return "SnapshotTableRowViewModel(year=" + record_text::numberText(year) +
         ", formattedContributions=" + formattedContributions + ", formattedGrowth=" + formattedGrowth +
         ", formattedPortfolioValue=" + formattedPortfolioValue + ")";
}

// growthPercentage is the unrounded double, so a result such as 33.333… is written in full.
std::string ProjectionViewModel::toString() const {
  return "ProjectionViewModel(formattedFinalValue=" + formattedFinalValue +
         ", formattedTotalContributions=" + formattedTotalContributions +
         ", formattedTotalGrowth=" + formattedTotalGrowth +
         ", growthPercentage=" + record_text::numberText(growthPercentage) +
         ", chartData=" + record_text::listText(chartData) + ", tableData=" + record_text::listText(tableData) + ")";
}

}  // namespace pelmora
