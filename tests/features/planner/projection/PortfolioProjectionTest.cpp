/*
 * Tests the portfolio projection feature through its router. A fake dependency is its own view
 * factory and always hands out the same fake view, which records errors, results and clears
 * separately; a recording listener notes cancellations. Tests type raw strings into the view's
 * delegate, so parsing, validation order, compounding, cent rounding and money formatting are all
 * under test. Each test then checks either the one refusal text or the rendered model: money
 * texts, chart points, table rows and growth percentage.
 */
#include "features/planner/projection/PortfolioProjectionBuilder.h"
#include "features/planner/projection/PortfolioProjectionInteractor.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Results go through Renders so tests can count them and read the last one, apart from errors and
// clears.
class FakeProjectionView final : public WeakDelegateView<PortfolioProjectionView, PortfolioProjectionViewDelegate> {
 public:
  void renderError(const std::string& message) override { errors.push_back(message); }
  void renderResult(const ProjectionViewModel& viewModel) override { results.record(viewModel); }
  void renderClear() override { ++clears; }

  std::vector<std::string> errors;
  Renders<ProjectionViewModel> results;
  int clears = 0;
};

struct FakeProjectionDependency final : PortfolioProjectionDependency,
                                        PortfolioProjectionViewFactory,
                                        std::enable_shared_from_this<FakeProjectionDependency> {
  // shared_from_this needs this object to be owned by a shared_ptr, as the fixture's member is;
  // the const_pointer_cast only undoes the const of this method.
  std::shared_ptr<PortfolioProjectionViewFactory> portfolioProjectionViewFactory() const override {
    return std::const_pointer_cast<FakeProjectionDependency>(shared_from_this());
  }
  std::shared_ptr<PortfolioProjectionView> create() override { return view; }
  std::shared_ptr<FakeProjectionView> view = std::make_shared<FakeProjectionView>();
};

struct RecordingProjectionListener final : PortfolioProjectionListener {
  // The raw pointer is kept only for comparing identity with the router's interactable.
  void didCancelPortfolioProjection(std::shared_ptr<PortfolioProjectionInteractable> child) override {
    cancelled.push_back(child.get());
  }
  std::vector<PortfolioProjectionInteractable*> cancelled;
};

class PortfolioProjectionTest : public ::testing::Test {
 protected:
  // Every test starts with a mounted router, so the view already has a delegate.
  void SetUp() override {
    router = PortfolioProjectionBuilder(dependency).build(listener);
    mount(*router);
  }
  void TearDown() override { unmount(*router); }

  FakeProjectionView& view() { return *dependency->view; }
  // monthly picks the contribution frequency; the other inputs go in as typed text.
  void calculate(const char* start, const char* contribution, bool monthly, const char* years, const char* rate) {
    view().requireDelegate()->didTapCalculate(start, contribution, monthly, years, rate);
  }

  std::shared_ptr<FakeProjectionDependency> dependency = std::make_shared<FakeProjectionDependency>();
  std::shared_ptr<RecordingProjectionListener> listener = std::make_shared<RecordingProjectionListener>();
  std::shared_ptr<PortfolioProjectionRouting> router;
};

// Contributions of one year (12 × 100 = 1200) are added before that year's growth. Year 1: 1000 +
// 1200 = 2200, growth 220, value 2420. Year 2: 2420 + 1200 = 3620, growth 362, value 3982, total
// growth 220 + 362 = 582. Chart points carry year, contributions and cumulative growth; table rows
// add the value.
TEST_F(PortfolioProjectionTest, ProjectsMonthlyContributionsYearByYear) {
  calculate("1000", "100", true, "2", "10");

  ASSERT_EQ(view().results.count(), 1u);
  const ProjectionViewModel& model = view().results.last();
  EXPECT_EQ(model.formattedFinalValue, "$3,982.00");
  EXPECT_EQ(model.formattedTotalContributions, "$3,400.00");
  EXPECT_EQ(model.formattedTotalGrowth, "$582.00");
  EXPECT_DOUBLE_EQ(model.growthPercentage, 58200.0 / 340000.0 * 100);
  EXPECT_EQ(model.chartData, (std::vector<ChartDataPointViewModel>{{0, 1000, 0}, {1, 2200, 220}, {2, 3400, 582}}));
  EXPECT_EQ(model.tableData, (std::vector<SnapshotTableRowViewModel>{{0, "$1,000.00", "$0.00", "$1,000.00"},
                                                                     {1, "$2,200.00", "$220.00", "$2,420.00"},
                                                                     {2, "$3,400.00", "$582.00", "$3,982.00"}}));
  EXPECT_TRUE(view().errors.empty());
}

TEST_F(PortfolioProjectionTest, ProjectsYearlyContributions) {
  // One yearly contribution of 100 is added to the 1000 before the 10 % growth.
  calculate("1000", "100", false, "1", "10");

  // 100000 + 10000 cents, grown by 10 %.
  EXPECT_EQ(view().results.last().tableData.back(),
            (SnapshotTableRowViewModel{1, "$1,100.00", "$110.00", "$1,210.00"}));
}

// Year 0 has a row of its own, so 100 years give 101 rows.
TEST_F(PortfolioProjectionTest, AHundredYearsGiveOneSnapshotPerYearAndMinusAHundredPercentLosesEverything) {
  calculate("1000", "10", true, "100", "-100");

  const ProjectionViewModel& model = view().results.last();
  EXPECT_EQ(model.tableData.size(), 101u);
  EXPECT_EQ(model.formattedFinalValue, "$0.00");
  EXPECT_EQ(model.tableData.back().formattedPortfolioValue, "$0.00");
}

// Nothing paid in gives a percentage of 0, not a division by zero.
TEST_F(PortfolioProjectionTest, NothingPaidInGivesZerosAndNoPercentage) {
  calculate("0", "0", true, "1", "7");

  const ProjectionViewModel& model = view().results.last();
  EXPECT_EQ(model.formattedFinalValue, "$0.00");
  EXPECT_EQ(model.formattedTotalContributions, "$0.00");
  EXPECT_EQ(model.formattedTotalGrowth, "$0.00");
  EXPECT_EQ(model.growthPercentage, 0);
}

TEST_F(PortfolioProjectionTest, RoundsAmountsToWholeCentsTiesToEven) {
  // 12.5 cents becomes 12, 37.5 becomes 38: a year at 0 % shows exactly what went in.
  calculate("0.125", "0.375", false, "1", "0");

  // Half-up rounding would give 13 + 38 = 51 cents; $0.50 holds only with ties to even.
  EXPECT_EQ(view().results.last().formattedTotalContributions, "$0.50");
}

TEST_F(PortfolioProjectionTest, LargestRateAndTimeFrameStayFinite) {
  // 100 % a year doubles the value every year for 100 years on top of the largest inputs.
  calculate("90000000000000000", "90000000000000000", true, "100", "100");

  const ProjectionViewModel& model = view().results.last();
  EXPECT_TRUE(view().errors.empty());
  EXPECT_TRUE(std::isfinite(model.growthPercentage));
  for (const auto& point : model.chartData) {
    EXPECT_TRUE(std::isfinite(point.contributions) && std::isfinite(point.growth)) << point.toString();
  }
  // Beyond the 64-bit range a money text holds at the largest amount.
  EXPECT_EQ(model.formattedFinalValue, "$92,233,720,368,547,758.07");
}

TEST_F(PortfolioProjectionTest, AStartingAmountIsComputedAsWrittenOrRefusedOnlyWhenNegative) {
  // Zero contribution and rate, one year: the first chart point is the starting amount itself.
  struct Case {
    const char* start;
    // Chart values are doubles, so they keep amounts the money text cannot show.
    double units;               // the first point's contributions
    const char* contributions;  // the money text of the total
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"1e20", 1e20, "$92,233,720,368,547,758.07", nullptr},
      {"9223372036854775808", 9223372036854775808.0, "$92,233,720,368,547,758.07", nullptr},
      // Not amounts that can be computed with: they read like a text that names no number.
      {"nan", 0, "$0.00", nullptr},
      {"inf", 0, "$0.00", nullptr},
      {"-1", 0, nullptr, "Starting portfolio value cannot be negative"},
  };
  for (const Case& c : cases) {
    // Errors are cleared each pass but results pile up, so the count is compared with its value
    // before the call.
    view().errors.clear();
    const std::size_t before = view().results.count();
    calculate(c.start, "0", false, "1", "0");

    if (c.refusal) {
      EXPECT_EQ(view().errors, std::vector<std::string>{c.refusal}) << c.start;
      EXPECT_EQ(view().results.count(), before) << c.start;
      continue;
    }
    EXPECT_TRUE(view().errors.empty()) << c.start;
    ASSERT_EQ(view().results.count(), before + 1) << c.start;
    const ProjectionViewModel& model = view().results.last();
    EXPECT_DOUBLE_EQ(model.chartData.front().contributions, c.units) << c.start;
    EXPECT_EQ(model.formattedTotalContributions, c.contributions) << c.start;
    EXPECT_EQ(model.formattedTotalGrowth, "$0.00") << c.start;
  }
}

// Clear reaches the view's renderClear; back reports the router's own interactable to the
// listener.
TEST_F(PortfolioProjectionTest, ClearAndBackGoThroughTheInteractor) {
  view().requireDelegate()->didTapClear();
  EXPECT_EQ(view().clears, 1);

  view().requireDelegate()->didNavigateBack();
  ASSERT_EQ(listener->cancelled.size(), 1u);
  EXPECT_EQ(listener->cancelled[0], router->interactable().get());
}

struct InputCase {
  const char* name;
  const char* start;
  const char* contribution;
  const char* years;
  const char* rate;
  const char* refusal;  // nullptr: a result is shown
};
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class ProjectionInputTest : public PortfolioProjectionTest, public ::testing::WithParamInterface<InputCase> {};

// Start is checked before years: a negative start with zero years is refused for the start. Empty
// inputs read as zero amounts, so they are refused only for the years.
TEST_P(ProjectionInputTest, RefusesWithTheFirstFailingRuleOrShowsAResult) {
  const InputCase& c = GetParam();
  calculate(c.start, c.contribution, true, c.years, c.rate);

  if (c.refusal) {
    EXPECT_EQ(view().errors, std::vector<std::string>{c.refusal});
    EXPECT_EQ(view().results.count(), 0u);
    return;
  }
  EXPECT_TRUE(view().errors.empty()) << view().errors.front();
  ASSERT_EQ(view().results.count(), 1u);
  for (const auto& point : view().results.last().chartData) {
    EXPECT_TRUE(std::isfinite(point.contributions) && std::isfinite(point.growth)) << point.toString();
  }
}

// These texts must match the interactor's word for word.
constexpr const char* kNegativeStart = "Starting portfolio value cannot be negative";
constexpr const char* kNegativeContribution = "Contribution amount cannot be negative";
constexpr const char* kNoTime = "Time frame must be greater than zero";
constexpr const char* kTooLong = "Time frame cannot exceed 100 years";
constexpr const char* kRateTooLow = "Annual rate of return cannot be less than -100%";
constexpr const char* kRateTooHigh = "Annual rate of return cannot exceed 100%";

// Years must be a plain integer: a fraction, a leading space, an exponent or 2^32 + 1 all count as
// zero. Amounts accept exponents and surrounding spaces, but "1,000", letters and hex count as
// zero. NaN, infinity and out-of-range amounts count as zero, yet negative ones, even infinite,
// are refused. A NaN rate is refused as too low, an infinite or overflowing one as too high, and
// an underflowing one counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectionInputTest,
    ::testing::Values(InputCase{"Valid", "1000", "100", "10", "7", nullptr},
                      InputCase{"EmptyInputs", "", "", "", "", kNoTime},
                      InputCase{"NegativeStartBeforeZeroYears", "-1", "100", "0", "7", kNegativeStart},
                      InputCase{"NegativeContribution", "1000", "-0.01", "10", "7", kNegativeContribution},
                      InputCase{"ZeroYears", "1000", "100", "0", "7", kNoTime},
                      InputCase{"FractionalYearsCountAsZero", "1000", "100", "10.5", "7", kNoTime},
                      InputCase{"SpacedYearsCountAsZero", "1000", "100", " 10", "7", kNoTime},
                      InputCase{"YearsBeyond32BitsCountAsZero", "1000", "100", "4294967297", "7", kNoTime},
                      InputCase{"HundredYears", "1000", "100", "100", "7", nullptr},
                      InputCase{"HundredAndOneYears", "1000", "100", "101", "7", kTooLong},
                      InputCase{"MinusHundredPercent", "1000", "100", "10", "-100", nullptr},
                      InputCase{"BelowMinusHundredPercent", "1000", "100", "10", "-100.01", kRateTooLow},
                      InputCase{"HundredPercent", "1000", "100", "10", "100", nullptr},
                      InputCase{"AboveHundredPercent", "1000", "100", "10", "100.01", kRateTooHigh},
                      InputCase{"ThousandsSeparatorCountsAsZero", "1,000", "100", "10", "7", nullptr},
                      InputCase{"LettersCountAsZero", "abc", "100", "10", "7", nullptr},
                      InputCase{"HexadecimalCountsAsZero", "1000", "0x10", "10", "7", nullptr},
                      InputCase{"ExponentAndSpaces", " 1e3 ", "1E2", "10", "7", nullptr},
                      InputCase{"StartNotANumberCountsAsZero", "nan", "100", "10", "7", nullptr},
                      InputCase{"StartInfiniteCountsAsZero", "inf", "100", "10", "7", nullptr},
                      InputCase{"StartBeyondDoublesCountsAsZero", "1e400", "100", "10", "7", nullptr},
                      InputCase{"StartCentsBeyondDoublesCountsAsZero", "1e307", "100", "10", "7", nullptr},
                      InputCase{"StartBeyondMoneyTexts", "1e17", "100", "10", "7", nullptr},
                      InputCase{"StartOfExactly2To63Cents", "92233720368547758.08", "100", "10", "7", nullptr},
                      InputCase{"NegativeStartBeyondMoneyTexts", "-1e17", "100", "10", "7", kNegativeStart},
                      InputCase{"StartMinusInfinite", "-inf", "100", "10", "7", kNegativeStart},
                      InputCase{"ContributionNotANumberCountsAsZero", "1000", "NaN", "10", "7", nullptr},
                      InputCase{"ContributionInfiniteCountsAsZero", "1000", "Infinity", "10", "7", nullptr},
                      InputCase{"ContributionBeyondDoublesCountsAsZero", "1000", "1e400", "10", "7", nullptr},
                      InputCase{"NegativeContributionBeyondDoubles", "1000", "-1e400", "10", "7",
                                kNegativeContribution},
                      InputCase{"YearsAsExponent", "1000", "100", "1e400", "7", kNoTime},
                      InputCase{"RateNotANumber", "1000", "100", "10", "nan", kRateTooLow},
                      InputCase{"RateInfinite", "1000", "100", "10", "inf", kRateTooHigh},
                      InputCase{"RateMinusInfinite", "1000", "100", "10", "-inf", kRateTooLow},
                      InputCase{"RateBeyondDoubles", "1000", "100", "10", "1e400", kRateTooHigh},
                      InputCase{"RateTinyCountsAsZero", "1000", "100", "10", "1e-400", nullptr}),
    CaseName());

}  // namespace
}  // namespace pelmora::testing
