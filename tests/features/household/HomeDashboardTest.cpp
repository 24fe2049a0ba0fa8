/*
 * Checks the text helpers behind the household home dashboard: timeLabel, signedMoney, and
 * composeDashboard, which turns the loaded budget, events, grocery items and transactions into the
 * greeting, card lines and recent activity. Small builders fill every field but the one a case
 * varies. Tests that depend on the member's time set a zone with ZoneGuard and an instant with
 * TestClock, so the years shown and the events counted as over follow that zone.
 */
#include "features/household/home/HomeDashboard.h"
#include "tests/support/NamedCase.h"
#include "tests/support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

struct TextCase {
  const char* name;
  std::string input;
  std::string text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TimeLabelTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(TimeLabelTest, Formats) { EXPECT_EQ(timeLabel(GetParam().input), GetParam().text); }
// A bare hour reads as full ("13" gives 1:00 PM), an unreadable minute becomes 00, and text that
// is no time comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Times, TimeLabelTest,
    ::testing::Values(TextCase{"morning", "09:05", "9:05 AM"}, TextCase{"midnight", "00:00", "12:00 AM"},
                      TextCase{"half_past_noon", "12:30", "12:30 PM"}, TextCase{"last_minute", "23:59", "11:59 PM"},
                      TextCase{"hour_only", "13", "1:00 PM"}, TextCase{"short_minute", "7:5", "7:05 AM"},
                      TextCase{"unreadable_minute_is_zero", "8:xx", "8:00 AM"}, TextCase{"not_a_time", "noon", "noon"}),
    CaseName());

struct MoneyCase {
  const char* name;
  std::int64_t cents;
  std::string text;
};

void PrintTo(const MoneyCase& c, std::ostream* out) { *out << c.name; }

class SignedMoneyTest : public ::testing::TestWithParam<MoneyCase> {};
TEST_P(SignedMoneyTest, Formats) { EXPECT_EQ(signedMoney(GetParam().cents), GetParam().text); }
// Whole amounts drop their cents, zero takes a plus, and negatives use U+2212. The negated
// smallest 32-bit value is one above kMax32, so it needs the 64-bit parameter.
INSTANTIATE_TEST_SUITE_P(
    Amounts, SignedMoneyTest,
    ::testing::Values(MoneyCase{"zero_is_plus", 0, "+$0"}, MoneyCase{"whole_has_no_cents", 1200, "+$12"},
                      MoneyCase{"five_cents", 5, "+$0.05"}, MoneyCase{"grouped_with_cents", 123450, "+$1,234.50"},
                      MoneyCase{"negative_uses_minus_sign", -123456, "\u2212$1,234.56"},
                      MoneyCase{"large_whole", 98765400, "+$987,654"},
                      MoneyCase{"largest_32_bit", kMax32, "+$21,474,836.47"},
                      MoneyCase{"smallest_32_bit", kMin32, "\u2212$21,474,836.48"},
                      MoneyCase{"negated_smallest_32_bit", -static_cast<std::int64_t>(kMin32), "+$21,474,836.48"}),
    CaseName());

// Only the cents vary; composeDashboard reads them as the month's net, e.g. net(123456) shows
// "+$1,234.56 net".
BudgetSummary net(std::int32_t cents) { return BudgetSummary("2024-03", 0, 0, cents, {}, {}); }
CalendarEvent event(std::string title, std::string date = "2024-03-05", std::string time = "") {
  return CalendarEvent("e-" + title, title, std::move(date), std::move(time), "");
}
// Unchecked items come first with ids g0, g1…, then checked ones with c0, c1…; items(2, 3) gives
// "2 of 5 to buy".
std::vector<GroceryItem> items(int unchecked, int checked) {
  std::vector<GroceryItem> list;
  for (int i = 0; i < unchecked; ++i) list.emplace_back("g" + std::to_string(i), "item", "", false);
  for (int i = 0; i < checked; ++i) list.emplace_back("c" + std::to_string(i), "item", "", true);
  return list;
}

struct GreetingCase {
  const char* name;
  DashboardData data;
  std::string greeting;
};

void PrintTo(const GreetingCase& c, std::ostream* out) { *out << c.name; }

class GreetingTest : public ::testing::TestWithParam<GreetingCase> {};
// One part alone becomes a sentence, two are joined by "and", and three take a comma before the
// last "and".
TEST_P(GreetingTest, Reads) { EXPECT_EQ(composeDashboard(GetParam().data).greeting, GetParam().greeting); }
INSTANTIATE_TEST_SUITE_P(
    Greetings, GreetingTest,
    ::testing::Values(
        GreetingCase{"nothing_loaded", {}, "At your service, sir."},
        GreetingCase{"all_three_parts",
                     {net(123456), {event("Dentist")}, items(3, 1), {}},
                     "At your service, sir. You're +$1,234.56 net this month, next up is Dentist, and 3 on the "
                     "grocery list."},
        GreetingCase{"net_zero_only", {net(0), {}, {}, {}}, "At your service, sir. You're +$0 net this month."},
        GreetingCase{"net_and_event_joined_by_and",
                     {net(-500), {event("Dentist")}, {}, {}},
                     "At your service, sir. You're \u2212$5 net this month and next up is Dentist."},
        GreetingCase{
            "groceries_only", {std::nullopt, {}, items(2, 3), {}}, "At your service, sir. 2 on the grocery list."},
        GreetingCase{"event_only", {std::nullopt, {event("gym")}, {}, {}}, "At your service, sir. Next up is gym."},
        GreetingCase{"all_picked_up_adds_nothing", {std::nullopt, {}, items(0, 4), {}}, "At your service, sir."}),
    CaseName());

Transaction spend(std::string date, std::int32_t cents, std::optional<std::string> merchant = "Shop",
                  std::string type = "expense") {
  return Transaction("t" + date, cents, std::move(type), "Food", std::move(merchant), std::move(date), std::nullopt);
}

TEST(DashboardLinesTest, SummaryLinesFollowTheData) {
  DashboardTexts empty = composeDashboard({net(0), {}, {}, {}});
  EXPECT_EQ(empty.groceries, "List is empty");
  EXPECT_EQ(empty.calendar, "Nothing scheduled");
  EXPECT_TRUE(empty.activity.empty());
  DashboardData failed;
  // Events and items are marked failed; the budget stays absent, which also shows as not loaded.
  failed.eventsFailed = failed.itemsFailed = true;
  DashboardTexts unloaded = composeDashboard(failed);
  EXPECT_EQ(unloaded.budget, "Couldn't load the budget");
  EXPECT_EQ(unloaded.groceries, "Couldn't load the list");
  EXPECT_EQ(unloaded.calendar, "Couldn't load the calendar");

  DashboardTexts full = composeDashboard({net(0), {event("Dentist", "2024-03-05", "14:30")}, items(2, 3), {}});
  EXPECT_EQ(full.budget, "This month \u00B7 +$0 net");
  EXPECT_EQ(full.groceries, "2 of 5 to buy");
  // No clock given: the current year is not known, and every day shows its year.
  EXPECT_EQ(full.calendar, "Dentist \u00B7 Mar 5, 2024, 2:30 PM");
  // When every item is checked, the card counts them all as picked up.
  EXPECT_EQ(composeDashboard({std::nullopt, {}, items(0, 4), {}}).groceries, "All 4 picked up");
  // Blank is every kind of white space, as the calendar and budget see it: no-break and ideographic too.
  for (const char* blank : {"  ", "\u00A0", "\u3000", " \t\u2003"}) {
    SCOPED_TRACE(blank);
    EXPECT_EQ(composeDashboard({std::nullopt, {event("Trip", "2024-07-01", blank)}, {}, {}}).calendar,
              "Trip \u00B7 Jul 1, 2024");
    // A blank merchant falls back to the category, and an expense of 4250 cents shows as −$42.50.
    EXPECT_EQ(composeDashboard({std::nullopt, {}, {}, {spend("2024-03-04", 4250, blank)}}).activity.at(0).text,
              "Food \u00B7 \u2212$42.50");
  }
}

TEST(DashboardLinesTest, ActivityHoldsThreeEventsFourNewestTransactionsAndTheCart) {
  DashboardData data;
  // Five events, of which only the first three reach the activity.
  for (int i = 1; i <= 5; ++i) data.events.push_back(event("E" + std::to_string(i), "2024-03-0" + std::to_string(i)));
  data.events[0].time = "09:05";
  // A blank time shows only the date, as E2's row expects.
  data.events[1].time = " ";
  data.transactions = {spend("2024-03-01", 100), spend("2024-03-04", 4250, "  "),
                       spend("2024-03-02", 300), spend("2024-03-04", 100000, "Payroll", "income"),
                       spend("2024-03-03", 200), spend("2024-02-28", kMin32)};
  data.items = items(1, 0);

  // The three events come first, then the four newest transactions with the two Mar 4 rows in the
  // order sent; Mar 1 and Feb 28 drop out. Income takes its own icon and a plus sign, and one
  // unchecked item adds the cart row.
  const std::vector<ActivityItem> expected = {
      {"calendar", "E1", "Mar 1, 2024 9:05 AM", false},
      {"calendar", "E2", "Mar 2, 2024", false},
      {"calendar", "E3", "Mar 3, 2024", false},
      {"creditcard.fill", "Food \u00B7 \u2212$42.50", "Mar 4, 2024", false},
      {"arrow.down.circle.fill", "Payroll \u00B7 +$1,000", "Mar 4, 2024", false},
      {"creditcard.fill", "Shop \u00B7 \u2212$2", "Mar 3, 2024", false},
      {"creditcard.fill", "Shop \u00B7 \u2212$3", "Mar 2, 2024", false},
      {"cart.fill", "1 item to buy", "", false},
  };
  EXPECT_EQ(composeDashboard(data).activity, expected);

  // The spending of the smallest 32-bit amount, negated, still has a text.
  data.transactions = {spend("2024-02-28", kMin32)};
  // Row 3 is the first transaction row after three events; an expense of kMin32 is negated to
  // +$21,474,836.48.
  EXPECT_EQ(composeDashboard(data).activity[3].text, "Shop \u00B7 +$21,474,836.48");
}

// A day of another year than the member's shows its year, on the calendar card and in the recent
// activity alike (a payment of last January is not one of this January).
TEST(DashboardLinesTest, ADayOfAnotherYearShowsItsYear) {
  ZoneGuard zone("UTC0");
  DashboardData data{std::nullopt, {event("Party", "2027-01-02", "20:00")}, {}, {}};
  data.transactions = {spend("2026-12-14", 1255, "Market"), spend("2025-01-02", 1255, "Corner shop")};
  // On Dec 14, 2026, days in 2026 drop their year, while 2027 and 2025 keep it.
  data.now = LocalDateTime::now(TestClock(1797277320000));  // 2026-12-14 19:42 UTC
  const DashboardTexts texts = composeDashboard(data);
  EXPECT_EQ(texts.calendar, "Party \u00B7 Jan 2, 2027, 8:00 PM");
  std::vector<std::string> days;
  for (const ActivityItem& row : texts.activity) days.push_back(row.time);
  // The event comes first, then transactions newest first; the activity puts no comma between the
  // year and the time, unlike the calendar card.
  EXPECT_EQ(days, (std::vector<std::string>{"Jan 2, 2027 8:00 PM", "Dec 14", "Jan 2, 2025"}));
}

// "Next up" is the first event not yet over on the member's own clock, in their own zone: the
// service's list may still hold what ended earlier that day, or the day before where it runs.
TEST(DashboardNextUpTest, IsTheFirstEventNotYetOverInTheMembersLocalTime) {
  constexpr std::int64_t kDec14At1942Utc = 1797277320000;  // 2026-12-14 19:42 UTC
  const std::vector<CalendarEvent> sent = {
      event("Day before", "2026-12-13", "20:00"), event("Breakfast", "2026-12-14", "07:00"),
      event("Market", "2026-12-14", " "),         event("Tea", "2026-12-14", "15:00"),
      event("Dinner", "2026-12-14", "19:00"),     event("Next morning", "2026-12-15", "08:00"),
  };
  constexpr std::int64_t kDec15At0100Utc = 1797296400000;  // 2026-12-15 01:00 UTC
  const struct {
    const char* zone;
    std::int64_t instant;
    const char* calendar;
    std::vector<std::string> rows;
  } cases[] = {
      {"EST5", kDec14At1942Utc, "Market \u00B7 Dec 14", {"Market", "Tea", "Dinner"}},              // 2:42 PM
      {"<+0530>-5:30", kDec14At1942Utc, "Next morning \u00B7 Dec 15, 8:00 AM", {"Next morning"}},  // 1:12 AM, Dec 15
      {"UTC0", kDec14At1942Utc, "Market \u00B7 Dec 14", {"Market", "Next morning"}},               // 7:42 PM
      // West of a service already on Dec 15: the evening of Dec 14 is still to come.
      {"PST8", kDec15At0100Utc, "Market \u00B7 Dec 14", {"Market", "Dinner", "Next morning"}},  // 5:00 PM
  };
  // EST5 at 2:42 PM keeps the untimed Market, Tea and Dinner, three rows at most. +05:30 is
  // already Dec 15, so all of Dec 14 is over. UTC at 7:42 PM has passed Dinner. PST8 at 5:00 PM
  // has Tea over and Dinner still to come.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    // Sets the zone for this case only; the next case replaces it.
    ZoneGuard zone(c.zone);
    DashboardData data{std::nullopt, sent, {}, {}};
    data.now = LocalDateTime::now(TestClock(c.instant));
    DashboardTexts texts = composeDashboard(data);
    EXPECT_EQ(texts.calendar, c.calendar);
    std::vector<std::string> rows;
    for (const ActivityItem& row : texts.activity) rows.push_back(row.text);
    EXPECT_EQ(rows, c.rows);
  }

  // Still to come at its very minute; an event whose time cannot be read stays.
  ZoneGuard zone("UTC0");
  DashboardData data{std::nullopt, {event("Call", "2026-12-14", "19:42"), event("Odd", "2026-12-14", "soon")}, {}, {}};
  data.now = LocalDateTime::now(TestClock(kDec14At1942Utc));
  // At 19:42 exactly, Call is not yet over.
  EXPECT_EQ(composeDashboard(data).activity.size(), 2u);
  data.now = LocalDateTime::now(TestClock(kDec14At1942Utc + 60'000));
  // One minute later Call is over, and Odd, whose time cannot be read, stays with its raw time.
  EXPECT_EQ(composeDashboard(data).calendar, "Odd \u00B7 Dec 14, soon");
}

}  // namespace
}  // namespace pelmora::testing
