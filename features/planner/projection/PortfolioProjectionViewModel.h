#pragma once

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

  bool operator==(const ProjectionInputs&) const = default;
  std::string toString() const;
};

// One year of the projection; year 0 is the start.
struct YearlyPortfolioProjectionSnapshot {
  std::int32_t year = 0;
  double contributionsCents = 0;  // everything paid in so far, the starting value included
  double growthCents = 0;         // the portfolio's value minus the contributions

  bool operator==(const YearlyPortfolioProjectionSnapshot&) const = default;
  std::string toString() const;
};

struct ProjectionResult {
  double finalValueCents = 0;
  double totalContributionsCents = 0;
  double totalGrowthCents = 0;
  std::vector<YearlyPortfolioProjectionSnapshot> yearlySnapshots;

  bool operator==(const ProjectionResult&) const = default;
  std::string toString() const;
};

// One point of the chart, in whole money units.
struct ChartDataPointViewModel {
  std::int32_t year = 0;
  double contributions = 0;
  double growth = 0;

  bool operator==(const ChartDataPointViewModel&) const = default;
  std::string toString() const;
};

struct SnapshotTableRowViewModel {
  std::int32_t year = 0;
  std::string formattedContributions;
  std::string formattedGrowth;
  std::string formattedPortfolioValue;

  bool operator==(const SnapshotTableRowViewModel&) const = default;
  std::string toString() const;
};

struct ProjectionViewModel {
  std::string formattedFinalValue;
  std::string formattedTotalContributions;
  std::string formattedTotalGrowth;
  double growthPercentage = 0;  // not rounded
  std::vector<ChartDataPointViewModel> chartData;
  std::vector<SnapshotTableRowViewModel> tableData;

  bool operator==(const ProjectionViewModel&) const = default;
  std::string toString() const;
};

}  // namespace pelmora
