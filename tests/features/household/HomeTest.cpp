/*
 * Tests the home unit's dashboard and its child routing. A mount sends five requests in order:
 * budget summary, upcoming events, groceries, recent transactions and household. Other tests check
 * how the greeting and cards read when some of these fail, reloading on popToRoot, and reports
 * that climb from settings and the household page. scriptDashboard queues one answer per request
 * in that order, giving each failure a different shape. mountHome passes a listener that writes
 * main.* entries into the shared call log, which tests read alongside the view's home.* entries.
 */
#include "features/household/home/HomeBuilder.h"
#include "platform/http/HttpError.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/household/PagesFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pelmora::testing {
namespace {

// 123456 net cents is shown as +$1,234.56 in both the greeting and the budget card.
constexpr const char* kSummary =
    R"({"month":"2024-03","spentCents":0,"incomeCents":0,"netCents":123456,"byCategory":[],"trend":[]})";
// The event's time of 14:30 appears as 2:30 PM on the calendar card.
constexpr const char* kEvents = R"([{"id":"e1","title":"Dentist","date":"2999-03-05","time":"14:30"}])";
// One unchecked item and one checked item give "1 of 2 to buy" and "1 on the grocery list".
constexpr const char* kItems =
    R"([{"id":"g1","name":"Milk","checked":false},{"id":"g2","name":"Eggs","checked":true}])";
constexpr const char* kTransactions =
    R"([{"id":"t1","amountCents":4250,"type":"expense","category":"Food","merchant":null,"occurredOn":"2024-03-02"}])";
// Two members, of whom none has shared a position.
constexpr const char* kFamily =
    R"({"id":"h1","name":"Home","myRole":"owner","members":[{"userId":"u1","name":"Ana","role":"owner","isYou":true},)"
    R"({"userId":"u2","name":"Sam","role":"member","isYou":false}]})";

// Records each report with a main. prefix, so tests can count climbs to the unit above home.
class LoggingHomeListener final : public HomeListener {
 public:
  explicit LoggingHomeListener(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void didRequestLogout(HomeInteractable&) override { log_->add("main.didRequestLogout"); }
  void didRequestDeleteAccount(HomeInteractable&, std::weak_ptr<AccountDeletionReply>) override {
    log_->add("main.didRequestDeleteAccount");
  }
  void didChangeHousehold(HomeInteractable&) override { log_->add("main.didChangeHousehold"); }

 private:
  std::shared_ptr<CallLog> log_;
};

class HomeTest : public HomeFixture {
 protected:
  // The four dashboard answers, in the order the load asks.
  void scriptDashboard(bool summary = true, bool events = true, bool items = true, bool transactions = true,
                       bool family = true) {
    // Each card fails in a different way: a server error with a body, a dropped transport, an
    // unauthorised status, an unparseable 200, and a bare server error for the household.
    summary ? transport().respond(200, kSummary) : transport().respond(500, R"({"error":"down"})");
    events ? transport().respond(200, kEvents) : transport().failTransport();
    items ? transport().respond(200, kItems) : transport().respond(401, "");
    transactions ? transport().respond(200, kTransactions) : transport().respond(200, "not json");
    family ? transport().respond(200, kFamily) : transport().respond(500, "");
  }
  void mountHome() { HomeFixture::mountHome(listener); }

  std::shared_ptr<LoggingHomeListener> listener = std::make_shared<LoggingHomeListener>(log);
};

TEST_F(HomeTest, FirstRendersWelcomeTheUserBeforeAnyData) {
  // Holding the first request stalls the load, so the first two renders show only the welcome and
  // an empty greeting.
  auto summary = transport().hold();
  mountHome();
  ASSERT_GE(view().renders.count(), 2u);
  HomeViewModel expected;
  expected.welcome = "You're signed in as ann@example.com.";
  expected.email = "ann@example.com";
  EXPECT_EQ(view().renders.all()[0], expected);
  EXPECT_EQ(view().renders.all()[1], expected);
  EXPECT_EQ(shown().reradiGreeting, "");
  // The budget summary is the first request sent.
  EXPECT_EQ(transport().request(0).url, api.url("/budget/summary"));
}

TEST_F(HomeTest, WithoutASessionTheWelcomeHasNoAddress) {
  sessions->clearSession();
  scriptDashboard();
  mountHome();
  // With no session, the welcome omits the address and the email stays empty.
  EXPECT_EQ(view().renders.all()[0].welcome, "You're signed in.");
  EXPECT_EQ(view().renders.all()[0].email, "");
}

// Which of the four dashboard requests fail, and what the dashboard then shows: a card whose
// request failed says so rather than showing an empty list.
struct LoadCase {
  const char* name;
  bool summary, events, items, transactions;
  std::string greeting, budget, groceries, calendar;
  // Judging by the cases, a failed events, groceries or transactions request removes one activity
  // row, while the summary adds none.
  std::size_t activityRows;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class DashboardLoadTest : public HomeTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DashboardLoadTest, EachFailureLeavesItsEmptyValue) {
  const LoadCase& c = GetParam();
  // Household is left at its default, so the household request is answered with kFamily and all
  // five requests are sent.
  scriptDashboard(c.summary, c.events, c.items, c.transactions);
  mountHome();
  EXPECT_EQ(transport().requestCount(), 5u);
  // The from value of the events URL varies, so only the prefix is compared.
  EXPECT_EQ(transport().request(1).url.rfind(api.url("/events?upcoming=1&from="), 0), 0u);
  EXPECT_EQ(transport().request(2).url, api.url("/groceries"));
  EXPECT_EQ(transport().request(3).url, api.url("/transactions?limit=20"));
  EXPECT_EQ(transport().request(4).url, api.url("/household"));
  EXPECT_EQ(shown().reradiGreeting, c.greeting);
  EXPECT_EQ(shown().budgetSummary, c.budget);
  EXPECT_EQ(shown().groceriesSummary, c.groceries);
  EXPECT_EQ(shown().calendarSummary, c.calendar);
  EXPECT_EQ(shown().activity.size(), c.activityRows);
}

// The greeting joins the parts that loaded and falls back to the bare salutation when none did;
// each card whose request failed shows "Couldn't load …" rather than an empty value.
INSTANTIATE_TEST_SUITE_P(
    Failures, DashboardLoadTest,
    ::testing::Values(
        LoadCase{"none_fail", true, true, true, true,
                 "At your service, sir. You're +$1,234.56 net this month, next up is Dentist, and 1 on the grocery "
                 "list.",
                 "This month \u00B7 +$1,234.56 net", "1 of 2 to buy", "Dentist \u00B7 Mar 5, 2999, 2:30 PM", 3},
        LoadCase{"all_fail", false, false, false, false, "At your service, sir.", "Couldn't load the budget",
                 "Couldn't load the list", "Couldn't load the calendar", 0},
        LoadCase{"summary_fails", false, true, true, true,
                 "At your service, sir. Next up is Dentist and 1 on the grocery list.", "Couldn't load the budget",
                 "1 of 2 to buy", "Dentist \u00B7 Mar 5, 2999, 2:30 PM", 3},
        LoadCase{"events_fail", true, false, true, true,
                 "At your service, sir. You're +$1,234.56 net this month and 1 on the grocery list.",
                 "This month \u00B7 +$1,234.56 net", "1 of 2 to buy", "Couldn't load the calendar", 2},
        LoadCase{"groceries_fail", true, true, false, true,
                 "At your service, sir. You're +$1,234.56 net this month and next up is Dentist.",
                 "This month \u00B7 +$1,234.56 net", "Couldn't load the list", "Dentist \u00B7 Mar 5, 2999, 2:30 PM",
                 2},
        LoadCase{"transactions_fail", true, true, true, false,
                 "At your service, sir. You're +$1,234.56 net this month, next up is Dentist, and 1 on the grocery "
                 "list.",
                 "This month \u00B7 +$1,234.56 net", "1 of 2 to buy", "Dentist \u00B7 Mar 5, 2999, 2:30 PM", 2}),
    CaseName());

// The family card counts everyone in the household, not only those whose position is on the map.
TEST_F(HomeTest, TheMemberCountIsEveryMemberOfTheHousehold) {
  scriptDashboard(true, true, true, true, false);
  mountHome();
  // A failed household read leaves the count at 0.
  EXPECT_EQ(shown().memberCount, 0) << "not known while the household cannot be read";
  scriptDashboard();
  dynamic_cast<TabContentRoot&>(*router->interactable()).popToRoot();
  settle();
  // The count of 2 comes from the household's members, while the map's member list stays empty
  // because no location answer arrived.
  EXPECT_EQ(shown().memberCount, 2);
  EXPECT_TRUE(shown().members.empty());
}

TEST_F(HomeTest, AResignedHomePresentsNoLoad) {
  auto summary = transport().hold();
  mountHome();
  const std::size_t renders = view().renders.count();
  unmount(*router);
  router.reset();
  // Unmounting cancels the held request, nothing renders afterwards, and the remaining dashboard
  // requests are never sent.
  EXPECT_TRUE(summary->wasCancelled());
  settle();
  EXPECT_EQ(view().renders.count(), renders);
  EXPECT_EQ(transport().requestCount(), 1u);
}

TEST_F(HomeTest, PopToRootCollapsesClosesTheChildrenAndReloads) {
  scriptDashboard();
  mountHome();
  act(&HomeViewDelegate::didTapMapPeek);
  EXPECT_TRUE(shown().mapExpanded);
  act(&HomeViewDelegate::didTapAccount);
  // A second account tap does not open settings again, so showSettings is logged once.
  act(&HomeViewDelegate::didTapAccount);
  act(&HomeViewDelegate::didTapOpenDetail);
  EXPECT_EQ(log->count("home.showSettings"), 1u);
  EXPECT_EQ(router->children().size(), 2u);

  scriptDashboard(false, false, false, false);
  const std::size_t mark = log->size();
  // The reload first renders the collapsed map, then hides the detail and settings once each. The
  // peek only changed view state and showed no map child, so hideLocationMap is not called.
  dynamic_cast<TabContentRoot&>(*router->interactable()).popToRoot();
  settle();
  const std::vector<std::string> calls = log->since(mark);
  EXPECT_EQ(calls.front(), "home.render");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "home.hideDetail"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "home.hideSettings"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "home.hideLocationMap"), 0);
  EXPECT_TRUE(router->children().empty());
  EXPECT_FALSE(shown().mapExpanded);
  // With every card failing, the greeting falls back to the bare salutation.
  EXPECT_EQ(shown().reradiGreeting, "At your service, sir.");
  EXPECT_EQ(shown().groceriesSummary, "Couldn't load the list");

  // The next return to home loads again and shows the data once the service answers.
  scriptDashboard();
  dynamic_cast<TabContentRoot&>(*router->interactable()).popToRoot();
  settle();
  EXPECT_EQ(shown().groceriesSummary, "1 of 2 to buy");
  EXPECT_EQ(shown().budgetSummary, "This month \u00B7 +$1,234.56 net");
}

TEST_F(HomeTest, TheDetailPageClosesThroughItsBack) {
  scriptDashboard();
  mountHome();
  act(&HomeViewDelegate::didTapOpenDetail);
  lastView(views->detail).tapBack();
  // Back on the detail page hides it once, and the view's later didCloseDetail hides nothing more.
  EXPECT_EQ(log->count("home.hideDetail"), 1u);
  act(&HomeViewDelegate::didCloseDetail);
  EXPECT_EQ(log->count("home.hideDetail"), 1u);
  locationTransport().respond(200, "[]").respond(200, "[]").respond(200, "[]");
  router->routeToLocationMap();
  // Routing to the map twice shows it once, and the map view renders from its first poll's three
  // empty answers.
  router->routeToLocationMap();
  EXPECT_EQ(log->count("home.showLocationMap"), 1u);
  EXPECT_FALSE(lastView(views->map).renders.empty());
  router->routeAwayFromLocationMap();
  EXPECT_EQ(log->count("home.hideLocationMap"), 1u);
}

TEST_F(HomeTest, SettingsReportsClimbWithoutClosingSettings) {
  scriptDashboard();
  mountHome();
  act(&HomeViewDelegate::didTapAccount);
  FakeSettingsView& settings = lastView(views->settings);
  settings.tap(&SettingsViewDelegate::didTapSignOut);
  settings.tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  EXPECT_EQ(log->count("main.didRequestLogout"), 1u);
  EXPECT_EQ(log->count("main.didRequestDeleteAccount"), 1u);
  // Sign out and delete climb to the listener while settings stays the only child.
  EXPECT_EQ(router->children().size(), 1u);
  settings.tap(&SettingsViewDelegate::didTapBack);
  EXPECT_EQ(log->count("home.hideSettings"), 1u);
}

TEST_F(HomeTest, ViewEventsWithoutAnEffectRenderNothing) {
  scriptDashboard();
  mountHome();
  const std::size_t renders = view().renders.count();
  act(&HomeViewDelegate::didCloseLocationMap);
  act(&HomeViewDelegate::didAppear);
  act(&HomeViewDelegate::willDisappear);
  act(&HomeViewDelegate::didCloseSettings);
  // These view events change nothing and render nothing, while the system-settings tap opens them
  // through the view.
  EXPECT_EQ(view().renders.count(), renders);
  act(&HomeViewDelegate::didTapOpenSystemSettings);
  EXPECT_EQ(log->count("home.openSystemSettings"), 1u);
}

// The household-change road: leaving on the household page climbs through settings and home to
// the unit above home.
TEST_F(HomeTest, LeavingTheHouseholdReachesTheUnitAboveHome) {
  scriptDashboard();
  mountHome();
  act(&HomeViewDelegate::didTapAccount);
  transport().respond(
      200,
      familyAnswer(Family("f1", "Lees", "owner",
                          {FamilyMember("u1", "Ann", "owner", true), FamilyMember("u2", "Sam", "member", false)})));
  lastView(views->settings).tap(&SettingsViewDelegate::didTapHousehold);
  settle();
  transport().respond(200, familyAnswer(Family("f9", "Ann's household", "owner", {})));
  lastView(views->settings->household).tapLeave();
  settle();
  EXPECT_EQ(log->count("main.didChangeHousehold"), 1u);
  // Requests 0 to 5 are the dashboard's five and the household page's read, so the leave is
  // request 6.
  EXPECT_EQ(transport().request(6).url, api.url("/household/leave"));
}

}  // namespace
}  // namespace pelmora::testing

namespace pelmora::testing {
namespace {

TEST_F(HomeTest, JoiningWithACodeClosesTheFormAndReachesTheUnitAboveHome) {
  scriptDashboard();
  mountHome();
  act(&HomeViewDelegate::didTapAccount);
  transport().respond(200, familyAnswer(Family("f1", "Lees", "owner", {FamilyMember("u1", "Ann", "owner", true)})));
  lastView(views->settings).tap(&SettingsViewDelegate::didTapHousehold);
  settle();
  FakeHouseholdView& household = lastView(views->settings->household);
  household.tapJoin();
  // The code is good, and Ben stays in the household Ann leaves, so the join asks nothing first.
  transport().respond(200, R"({"code":"PARKS-1","expiresAt":"2026-12-22T00:00:00Z"})");
  transport().respond(
      200,
      familyAnswer(Family("f1", "Lees", "owner",
                          {FamilyMember("u1", "Ann", "owner", true), FamilyMember("u2", "Ben", "member", false)})));
  transport().respond(200, familyAnswer(Family("f2", "Parks", "member", {FamilyMember("u1", "Ann", "member", true)})));
  const std::size_t mark = log->size();
  // The three answers serve the code lookup, the current household read and the joined household,
  // in that order. The join form renders, is hidden, and then the change climbs to the listener.
  lastView(views->settings->household->join).submit("PARKS-1");
  settle();
  EXPECT_EQ(log->since(mark),
            (std::vector<std::string>{"join.render", "household.hideJoin", "main.didChangeHousehold"}));
}

}  // namespace
}  // namespace pelmora::testing
