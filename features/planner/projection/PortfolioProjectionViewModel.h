#pragma once

#include "services/values/Record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// What the user asked for, with money in cents held in doubles.
struct ProjectionInputs {
  double startingValueCents = 0;
  double contributionCents = 0;
  bool monthlyContributions = false;  // true: the contribution is paid every month
  std::int32_t timeFrameYears = 0;
  double annualRateOfReturn = 0;  // a fraction: 0.07 for 7 %

  PELMORA_RECORD(ProjectionInputs, startingValueCents, contributionCents, monthlyContributions, timeFrameYears,
                 annualRateOfReturn)
};

// One year of the projection; year 0 is the start.
struct YearlyPortfolioProjectionSnapshot {
  std::int32_t year = 0;
  double contributionsCents = 0;  // everything paid in so far, the starting value included
  double growthCents = 0;         // the portfolio's value minus the contributions

  PELMORA_RECORD(YearlyPortfolioProjectionSnapshot, year, contributionsCents, growthCents)
};

struct ProjectionResult {
  double finalValueCents = 0;
  double totalContributionsCents = 0;
  double totalGrowthCents = 0;
  std::vector<YearlyPortfolioProjectionSnapshot> yearlySnapshots;

  PELMORA_RECORD(ProjectionResult, finalValueCents, totalContributionsCents, totalGrowthCents, yearlySnapshots)
};

// One point of the chart, in whole money units.
struct ChartDataPointViewModel {
  std::int32_t year = 0;
  double contributions = 0;
  double growth = 0;

  PELMORA_RECORD(ChartDataPointViewModel, year, contributions, growth)
};

struct SnapshotTableRowViewModel {
  std::int32_t year = 0;
  std::string formattedContributions;
  std::string formattedGrowth;
  std::string formattedPortfolioValue;

  PELMORA_RECORD(SnapshotTableRowViewModel, year, formattedContributions, formattedGrowth, formattedPortfolioValue)
};

struct ProjectionViewModel {
  std::string formattedFinalValue;
  std::string formattedTotalContributions;
  std::string formattedTotalGrowth;
  double growthPercentage = 0;  // not rounded
  std::vector<ChartDataPointViewModel> chartData;
  std::vector<SnapshotTableRowViewModel> tableData;

  PELMORA_RECORD(ProjectionViewModel, formattedFinalValue, formattedTotalContributions, formattedTotalGrowth,
                 growthPercentage, chartData, tableData)
};

}  // namespace pelmora
