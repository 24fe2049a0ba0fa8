#include "features/planner/util/BudgetFormat.h"

#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace pelmora::testing {
namespace {

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

struct CentsCase {
  const char* name;
  std::int64_t cents;
  const char* text;
};
void PrintTo(const CentsCase& c, std::ostream* out) { *out << c.name; }

class FormatCentsTest : public ::testing::TestWithParam<CentsCase> {};

TEST_P(FormatCentsTest, WritesGroupedDollarsAndTwoCentDigits) {
  EXPECT_EQ(formatCents(GetParam().cents), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatCentsTest,
    ::testing::Values(
        CentsCase{"Zero", 0, "$0.00"}, CentsCase{"OneCent", 1, "$0.01"}, CentsCase{"MinusOneCent", -1, "-$0.01"},
        CentsCase{"FiveCents", 5, "$0.05"}, CentsCase{"TenCents", 10, "$0.10"},
        CentsCase{"NinetyNineCents", 99, "$0.99"}, CentsCase{"MinusNinetyNineCents", -99, "-$0.99"},
        CentsCase{"OneDollar", 100, "$1.00"}, CentsCase{"MinusOneDollar", -100, "-$1.00"},
        CentsCase{"BelowAThousand", 99999, "$999.99"}, CentsCase{"AThousand", 100000, "$1,000.00"},
        CentsCase{"MinusAThousand", -100000, "-$1,000.00"}, CentsCase{"Mixed", 123456, "$1,234.56"},
        CentsCase{"MixedNegative", -123456, "-$1,234.56"}, CentsCase{"TenThousand", 1000000, "$10,000.00"},
        CentsCase{"BelowAMillion", 99999999, "$999,999.99"}, CentsCase{"AMillion", 100000000, "$1,000,000.00"},
        CentsCase{"MinusAMillion", -100000000, "-$1,000,000.00"}, CentsCase{"Int32Max", kInt32Max, "$21,474,836.47"},
        CentsCase{"Int32Min", kInt32Min, "-$21,474,836.48"},
        CentsCase{"Int64Max", kInt64Max, "$92,233,720,368,547,758.07"},
        CentsCase{"Int64Min", kInt64Min, "-$92,233,720,368,547,758.08"}),
    CaseName());

struct SignedCase {
  const char* name;
  const char* sign;
  std::int64_t cents;
  const char* text;
};
void PrintTo(const SignedCase& c, std::ostream* out) { *out << c.name; }

class FormatSignedCentsTest : public ::testing::TestWithParam<SignedCase> {};

TEST_P(FormatSignedCentsTest, PutsOneSignBeforeTheMagnitude) {
  EXPECT_EQ(formatSignedCents(GetParam().sign, GetParam().cents), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatSignedCentsTest,
                         ::testing::Values(SignedCase{"Expense", "-", 4210, "-$42.10"},
                                           SignedCase{"Income", "+", 150000, "+$1,500.00"},
                                           SignedCase{"NegativeExpense", "-", -4210, "-$42.10"},
                                           SignedCase{"NegativeIncome", "+", -500, "+$5.00"},
                                           SignedCase{"MinusSignZero", "\u2212", 0, "\u2212$0.00"},
                                           SignedCase{"Int32Min", "-", kInt32Min, "-$21,474,836.48"},
                                           SignedCase{"Int64Min", "+", kInt64Min, "+$92,233,720,368,547,758.08"}),
                         CaseName());

struct MonthCase {
  const char* name;
  const char* month;
  const char* label;
  const char* shortLabel;
};
void PrintTo(const MonthCase& c, std::ostream* out) { *out << c.name; }

class MonthLabelTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthLabelTest, NamesReadableKeysAndPassesTheRestThrough) {
  EXPECT_EQ(monthLabel(GetParam().month), GetParam().label);
  EXPECT_EQ(shortMonthLabel(GetParam().month), GetParam().shortLabel);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MonthLabelTest,
    ::testing::Values(
        MonthCase{"March", "2024-03", "March 2024", "Mar"}, MonthCase{"OneDigitMonth", "2024-3", "March 2024", "Mar"},
        MonthCase{"ThreeDigitMonth", "2024-003", "March 2024", "Mar"},
        MonthCase{"January", "2024-01", "January 2024", "Jan"},
        MonthCase{"December", "2024-12", "December 2024", "Dec"}, MonthCase{"May", "2025-05", "May 2025", "May"},
        MonthCase{"ShortYear", "987-03", "March 987", "Mar"}, MonthCase{"PaddedYear", "0999-05", "May 999", "May"},
        MonthCase{"PlusSigns", "+2024-+03", "March 2024", "Mar"},
        MonthCase{"LargestYear", "2147483647-12", "December 2147483647", "Dec"},
        MonthCase{"YearBeyond32Bits", "2147483648-01", "2147483648-01", "2147483648-01"},
        MonthCase{"MonthThirteen", "2024-13", "2024-13", "2024-13"},
        MonthCase{"MonthZero", "2024-00", "2024-00", "2024-00"}, MonthCase{"YearOnly", "2024", "2024", "2024"},
        MonthCase{"WithDay", "2024-03-01", "2024-03-01", "2024-03-01"},
        MonthCase{"LeadingDash", "-2024-03", "-2024-03", "-2024-03"},
        MonthCase{"LeadingSpace", " 2024-03", " 2024-03", " 2024-03"},
        MonthCase{"TwoPlusSigns", "++2024-03", "++2024-03", "++2024-03"}, MonthCase{"EmptyYear", "-03", "-03", "-03"},
        MonthCase{"Words", "March 2024", "March 2024", "March 2024"}, MonthCase{"Empty", "", "", ""}),
    CaseName());

struct ShiftCase {
  const char* name;
  const char* month;
  std::int32_t delta;
  const char* shifted;
};
void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.name; }

class ShiftMonthTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftMonthTest, StepsWithinTheMonthsAKeyCanName) {
  EXPECT_EQ(shiftMonth(GetParam().month, GetParam().delta), GetParam().shifted);
}

constexpr std::int32_t kDeltaMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kDeltaMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, ShiftMonthTest,
    ::testing::Values(
        ShiftCase{"BackOne", "2024-03", -1, "2024-02"}, ShiftCase{"BackIntoLastYear", "2024-03", -3, "2023-12"},
        ShiftCase{"ForwardIntoNextYear", "2024-03", 10, "2025-01"},
        ShiftCase{"BackTwoYears", "2024-03", -26, "2022-01"}, ShiftCase{"DecemberForward", "2024-12", 1, "2025-01"},
        ShiftCase{"JanuaryBack", "2025-01", -1, "2024-12"}, ShiftCase{"ZeroRewritesTheKey", "2024-3", 0, "2024-03"},
        ShiftCase{"ZeroDropsYearPadding", "0999-05", 0, "999-05"},
        ShiftCase{"ZeroDropsPlusSign", "+2024-01", 0, "2024-01"}, ShiftCase{"FirstMonthOfYearZero", "0-02", -1, "0-01"},
        ShiftCase{"BeforeYearZeroIsRefused", "0-01", -1, "0-01"},
        ShiftCase{"LowestDeltaIsRefused", "2024-03", kDeltaMin, "2024-03"},
        ShiftCase{"HighestDelta", "2024-03", kDeltaMax, "178958994-10"},
        ShiftCase{"LastMonthOfLargestYear", "2147483647-11", 1, "2147483647-12"},
        ShiftCase{"PastLargestYearIsRefused", "2147483647-12", 1, "2147483647-12"},
        ShiftCase{"HighestDeltaFromLargestYear", "2147483647-12", kDeltaMax, "2147483647-12"},
        ShiftCase{"UnreadableForward", "bad", 5, "bad"}, ShiftCase{"UnreadableBack", "2024-13", -1, "2024-13"},
        ShiftCase{"EmptyKey", "", 1, ""}),
    CaseName());

}  // namespace
}  // namespace pelmora::testing
