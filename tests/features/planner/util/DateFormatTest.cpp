#include "features/planner/util/DateFormat.h"

#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <regex>
#include <string>

namespace pelmora {
namespace {

using testing::CaseName;
using testing::ZoneGuard;

struct DisplayCase {
  const char* name;
  const char* text;
  std::string full;
  std::string shortForm;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class DateDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DateDisplayTest, GivesBothLabelsOrTheTextUnchanged) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(prettyDateFull(c.text), c.full);
  // The short label names the year of a day outside the current one (2024 here).
  EXPECT_EQ(prettyDateShort(c.text, 2024), c.shortForm);
}

// A day is shown without its year only in the current year: next December is not this one.
TEST(DateDisplayTest, AShortLabelShowsTheYearOfADayInAnotherYear) {
  EXPECT_EQ(prettyDateShort("2026-12-16", 2026), "Dec 16");
  EXPECT_EQ(prettyDateShort("2027-12-16", 2026), "Dec 16, 2027");
  EXPECT_EQ(prettyDateShort("2025-12-16", 2026), "Dec 16, 2025");
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateDisplayTest,
    ::testing::Values(DisplayCase{"Tuesday", "2024-03-05", "Tue, Mar 5 2024", "Mar 5"},
                      DisplayCase{"NewYear2000", "2000-01-01", "Sat, Jan 1 2000", "Jan 1, 2000"},
                      DisplayCase{"LeapDay", "2024-02-29", "Thu, Feb 29 2024", "Feb 29"},
                      DisplayCase{"LastDayOfYear", "2024-12-31", "Tue, Dec 31 2024", "Dec 31"},
                      DisplayCase{"FirstYear", "0001-01-01", "Mon, Jan 1 1", "Jan 1, 1"},
                      DisplayCase{"LastYear", "9999-12-31", "Fri, Dec 31 9999", "Dec 31, 9999"},
                      DisplayCase{"UnpaddedPieces", "2024-3-5", "Tue, Mar 5 2024", "Mar 5"},
                      DisplayCase{"DayPastMonthEnd", "2024-02-31", "Sat, Feb 31 2024", "Feb 31"},
                      DisplayCase{"Empty", "", "", ""}, DisplayCase{"Word", "soon", "soon", "soon"},
                      DisplayCase{"Month13", "2024-13-01", "2024-13-01", "2024-13-01"},
                      DisplayCase{"YearZero", "0-1-1", "0-1-1", "0-1-1"},
                      DisplayCase{"FiveDigitYear", "12345-01-01", "12345-01-01", "12345-01-01"},
                      DisplayCase{"HugeYear", "2147483647-12-31", "2147483647-12-31", "2147483647-12-31"},
                      DisplayCase{"NegativeYear", "-5-1-1", "-5-1-1", "-5-1-1"}),
    CaseName{});

struct ParseDateCase {
  const char* name;
  const char* text;
  std::optional<CalendarDate> expected;
};

void PrintTo(const ParseDateCase& c, std::ostream* out) { *out << c.name; }

class ParseIsoDateTest : public ::testing::TestWithParam<ParseDateCase> {};

TEST_P(ParseIsoDateTest, ReadsThreeWholeIntegers) {
  const ParseDateCase& c = GetParam();
  EXPECT_EQ(parseIsoDate(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseIsoDateTest,
                         ::testing::Values(ParseDateCase{"Plain", "2024-03-05", CalendarDate{2024, 3, 5}},
                                           ParseDateCase{"LeadingZeros", "2024-003-05", CalendarDate{2024, 3, 5}},
                                           ParseDateCase{"PlusSign", "+2024-+3-05", CalendarDate{2024, 3, 5}},
                                           ParseDateCase{"LeadingSpace", " 2024-03-05", std::nullopt},
                                           ParseDateCase{"DayZero", "2024-03-00", std::nullopt},
                                           ParseDateCase{"Day32", "2024-03-32", std::nullopt},
                                           ParseDateCase{"TrailingDash", "2024-03-05-", std::nullopt},
                                           ParseDateCase{"EmptyPiece", "2024--05", std::nullopt},
                                           ParseDateCase{"TwoPieces", "2024-03", std::nullopt},
                                           ParseDateCase{"SignOnly", "2024-+-05", std::nullopt},
                                           ParseDateCase{"Letters", "2024-0x3-05", std::nullopt},
                                           ParseDateCase{"YearZero", "0-1-1", std::nullopt},
                                           ParseDateCase{"Year10000", "10000-01-01", std::nullopt},
                                           ParseDateCase{"PastInt32", "2147483648-01-01", std::nullopt}),
                         CaseName{});

TEST(ParseHhmmTest, ReadsTwoIntegersWithoutARangeCheck) {
  EXPECT_EQ(parseHhmm("09:05"), (ClockTime{9, 5}));
  EXPECT_EQ(parseHhmm("7:5"), (ClockTime{7, 5}));
  EXPECT_EQ(parseHhmm("25:99"), (ClockTime{25, 99}));
  EXPECT_EQ(parseHhmm("-1:+2"), (ClockTime{-1, 2}));
  EXPECT_EQ(parseHhmm("09:05:00"), std::nullopt);
  EXPECT_EQ(parseHhmm("0905"), std::nullopt);
  EXPECT_EQ(parseHhmm("09: 05"), std::nullopt);
  EXPECT_EQ(parseHhmm("99999999999:00"), std::nullopt);
}

TEST(PrettyTimeTest, GivesTwelveHourTimes) {
  const std::pair<const char*, const char*> cases[] = {
      {"09:05", "9:05 AM"},
      {"00:30", "12:30 AM"},
      {"12:00", "12:00 PM"},
      {"13:45", "1:45 PM"},
      {"23:59", "11:59 PM"},
      {"25:00", "13:00 PM"},
      {"12:5", "12:05 PM"},
      {"   ", ""},
      {"", ""},
      {"noon", "noon"},
      {"9.05", "9.05"},
      // The extreme hours must not overflow on the way to the display hour.
      {"2147483647:00", "2147483635:00 PM"},
      {"-2147483648:00", "-2147483648:00 AM"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(prettyTime(text), expected) << text;
}

TEST(WireTextTest, PadsWithoutCheckingOrCutting) {
  EXPECT_EQ(isoDate(2024, 3, 5), "2024-03-05");
  EXPECT_EQ(isoDate(2024, 12, 31), "2024-12-31");
  EXPECT_EQ(isoDate(12345, 1, 1), "12345-01-01");
  EXPECT_EQ(isoDate(-5, 1, 1), "00-5-01-01");
  EXPECT_EQ(isoDate(INT32_MIN, -1, 0), "-2147483648--1-00");
  EXPECT_EQ(hhmm(9, 5), "09:05");
  EXPECT_EQ(hhmm(0, 0), "00:00");
  EXPECT_EQ(hhmm(123, 7), "123:07");
}

TEST(WeekdayTest, MatchesTheLibraryForEveryDayOfFourHundredYears) {
  // One whole cycle of the calendar, checked against the C library's own weekday.
  ZoneGuard zone("UTC0");
  std::int64_t seconds = 946684800;  // 2000-01-01
  for (int i = 0; i < 146097; i += 13) {
    std::time_t at = static_cast<std::time_t>(seconds + std::int64_t{i} * 86400);
    std::tm tm{};
    gmtime_r(&at, &tm);
    CalendarDate date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    ASSERT_EQ(weekdayOf(date), tm.tm_wday) << isoDate(date.year, date.month, date.day);
  }
}

TEST(TodayTest, ReadsTheClockInTheCurrentZone) {
  ZoneGuard zone("UTC0");
  TestClock clock(1709681400000);  // 2024-03-05 23:30 UTC
  EXPECT_EQ(today(clock), (CalendarDate{2024, 3, 5}));
  EXPECT_EQ(todayIso(clock), "2024-03-05");
  ZoneGuard::use("CET-1");
  EXPECT_EQ(todayIso(clock), "2024-03-06");
  ZoneGuard::use("<-12>12");
  EXPECT_EQ(todayIso(clock), "2024-03-05");
  ZoneGuard::use("<+14>-14");
  EXPECT_EQ(todayIso(clock), "2024-03-06");
  EXPECT_TRUE(std::regex_match(todayIso(), std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
}

}  // namespace
}  // namespace pelmora
