// The signed-in shell on its own: built over a fake dependency, with the real tabs, side menu and
// crash alert behind fake views, and the real services over a fake remote.

#include "features/household/main/HouseholdMoveText.h"
#include "features/household/main/MainBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "services/api/HouseholdScope.h"
#include "services/demo/InMemoryKeyValueStore.h"
#include "services/demo/InMemorySecureStore.h"
#include "services/session/SessionManager.h"
#include "tests/features/household/FakeRemote.h"
#include "tests/features/household/TreeFakes.h"
#include "tests/services/location/LocationFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// RemoteClient builds request URLs by appending a path to the fake remote's base URL.
constexpr const char* kBaseUrl = "https://api.pelmora.test/api/v1";

// An authenticated client whose requests go straight to the fake remote.
class RemoteClient final : public AuthenticatedApiClient {
 public:
  explicit RemoteClient(std::shared_ptr<FakeRemote> remote) : remote_(std::move(remote)) {}
  HttpClient& http() override { return *remote_; }
  std::string url(const std::string& path) const override { return remote_->baseUrl() + path; }
  // It signs nothing, so it has no tokens to hide.
  std::string redactTokens(std::string text) const override { return text; }

 private:
  std::shared_ptr<FakeRemote> remote_;
};

// Supplies the main unit with a real SessionManager on in-memory stores, fake views, a recording
// location controller and a HouseholdScope the tests drive directly.
class FakeMainDependency final : public MainDependency {
 public:
  FakeMainDependency(std::shared_ptr<FakeMainViewFactory> views, std::shared_ptr<FakeRemote> remote,
                     std::shared_ptr<RecordingLocationController> controller)
      : views_(std::move(views)), remote_(std::move(remote)), controller_(std::move(controller)) {}

  std::shared_ptr<SessionManagerInterface> sessionManager() const override { return sessions_; }
  std::shared_ptr<MainViewFactory> mainViewFactory() const override { return views_; }
  // Returns a factory, not a client; every call of it adds one to clientsMade, which is how tests
  // see how many clients were made. The lambda captures this, so the dependency must outlive the
  // factory it hands out.
  AuthApiClientFactory authApiClientFactory() const override {
    return [this]() -> std::shared_ptr<AuthenticatedApiClient> {
      ++clientsMade;
      return std::make_shared<RemoteClient>(remote_);
    };
  }
  std::shared_ptr<LocationController> locationController() const override { return controller_; }
  std::shared_ptr<HouseholdScope> householdScope() const override { return scope; }

  // Mutable because the factory handed out by a const method increments it.
  mutable int clientsMade = 0;
  std::shared_ptr<HouseholdScope> scope = std::make_shared<HouseholdScope>();

 private:
  std::shared_ptr<FakeMainViewFactory> views_;
  std::shared_ptr<FakeRemote> remote_;
  std::shared_ptr<RecordingLocationController> controller_;
  // Starts with no session set, so a test that skips signIn attaches with no one signed in.
  std::shared_ptr<SessionManager> sessions_ = std::make_shared<SessionManager>(
      std::make_shared<InMemoryKeyValueStore>(), std::make_shared<InMemorySecureStore>());
};

class RecordingMainListener final : public MainListener {
 public:
  void didLogout(MainInteractable&) override { calls.push_back("didLogout"); }
  void didDeleteAccount(MainInteractable&, std::weak_ptr<AccountDeletionReply>) override {
    calls.push_back("didDeleteAccount");
  }
  void didChangeHousehold(MainInteractable&) override { calls.push_back("didChangeHousehold"); }
  std::vector<std::string> calls;
};

class MainTest : public HouseholdTest {
 protected:
  // Builds and mounts in one step; a test calls signIn first when the session must exist at build
  // time.
  void attach() {
    router = MainBuilder(dependency).build(listener);
    mount(*router);
  }
  void TearDown() override {
    // Null when a test never attached or already released the router, so unmount is skipped then.
    if (router) unmount(*router);
    settle();
  }
  void signIn(const std::string& email) {
    dependency->sessionManager()->setSession(Session(email, "access", "refresh", "u-1"));
  }

  FakeMainView& view() { return *views->last(); }
  FakeSideMenuView& menu() { return *views->sideMenu->last(); }
  std::shared_ptr<MainActionableItem> actionable() {
    // The router's interactor seen as its actionable-item interface; null if the cast fails.
    return std::dynamic_pointer_cast<MainActionableItem>(router->interactable());
  }
  void run(Task<void> step) { runMain(std::move(step)); }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<FakeMainViewFactory> views = std::make_shared<FakeMainViewFactory>(log);
  std::shared_ptr<FakeRemote> remote = std::make_shared<FakeRemote>(kBaseUrl);
  std::shared_ptr<RecordingLocationController> controller = std::make_shared<RecordingLocationController>();
  std::shared_ptr<FakeMainDependency> dependency = std::make_shared<FakeMainDependency>(views, remote, controller);
  std::shared_ptr<RecordingMainListener> listener = std::make_shared<RecordingMainListener>();
  std::shared_ptr<MainRouting> router;
};

// Keeps only entries after the mark that start with main. or menu., so the tab pages' own entries
// don't affect comparisons; rfind at position 0 can only match at the start, making it a prefix
// test.
std::vector<std::string> shellCalls(const CallLog& log, std::size_t mark = 0) {
  std::vector<std::string> shell;
  for (const std::string& entry : log.since(mark)) {
    if (entry.rfind("main.", 0) == 0 || entry.rfind("menu.", 0) == 0) shell.push_back(entry);
  }
  return shell;
}

TEST_F(MainTest, AttachingShowsTheMenuThenHomeAndHighlightsHome) {
  signIn("ana@example.com");
  attach();
  // The tab bar comes first, then a menu render logged with - before any tab is chosen, then
  // home's content and the render highlighting it.
  EXPECT_EQ(shellCalls(*log), (std::vector<std::string>{"main.showTabBar", "menu.render -", "main.showContent home",
                                                        "menu.render home"}));
  EXPECT_EQ(dependency->clientsMade, 1) << "one client for the whole unit";
  EXPECT_EQ(controller->calls.front(), "setListener") << "the location service is started";
}

TEST_F(MainTest, ChoosingAnotherTabReplacesTheContentAndMovesTheHighlight) {
  attach();
  auto home = views->home->last();
  std::size_t mark = log->size();
  // Switching clears the old content before showing the new, and only then moves the highlight.
  menu().choose("calendar");
  EXPECT_EQ(shellCalls(*log, mark),
            (std::vector<std::string>{"main.clearContent", "main.showContent calendar", "menu.render calendar"}));
  EXPECT_EQ(home->delegate(), nullptr) << "home was detached and dropped";

  for (const char* tab : {"groceries", "budget", "home"}) {
    mark = log->size();
    menu().choose(tab);
    EXPECT_EQ(shellCalls(*log, mark),
              (std::vector<std::string>{"main.clearContent", std::string("main.showContent ") + tab,
                                        std::string("menu.render ") + tab}));
  }
  EXPECT_NE(views->home->last(), home) << "a tab chosen again after leaving it is built anew";
  // Each view factory is requested once across all switches, even though home is built twice.
  for (const char* factory : {"sideMenu", "home", "calendar", "groceries", "budget"}) {
    EXPECT_EQ(std::count(views->asks.begin(), views->asks.end(), factory), 1)
        << factory << " is asked for once and kept";
  }
}

TEST_F(MainTest, TheComponentReadsEachTabsFactoryOnceAndGivesTheTabsOneClient) {
  // Made directly, without a builder, to inspect what it hands the tab units.
  auto component = std::make_shared<MainComponent>(dependency);
  EXPECT_TRUE(views->asks.empty()) << "a factory is read when a tab first asks for it";
  // Reading twice checks the getters cache: asks holds one entry per factory, in first-read order.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(component->calendarViewFactory(), views->calendar);
    EXPECT_EQ(component->groceriesViewFactory(), views->groceries);
    EXPECT_EQ(component->budgetViewFactory(), views->budget);
  }
  EXPECT_EQ(views->asks, (std::vector<std::string>{"calendar", "groceries", "budget"}));

  // The client made with the component, the one the location service uses, is the only one.
  const auto client = static_cast<const CalendarDependency&>(*component).authenticatedApiClient();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(static_cast<const GroceriesDependency&>(*component).authenticatedApiClient(), client);
  EXPECT_EQ(static_cast<const BudgetDependency&>(*component).authenticatedApiClient(), client);
  EXPECT_EQ(dependency->clientsMade, 1);

  // A component made anew makes a client of its own.
  auto next = std::make_shared<MainComponent>(dependency);
  EXPECT_NE(static_cast<const CalendarDependency&>(*next).authenticatedApiClient(), client);
  EXPECT_EQ(dependency->clientsMade, 2);
}

TEST_F(MainTest, ChoosingTheOpenTabAgainOnlyTakesItBackToItsFirstScreen) {
  attach();
  auto home = views->home->last();
  std::size_t mark = log->size();
  // Opening settings gives home a screen past its first, so choosing home again has something to
  // go back from.
  home->act(&HomeViewDelegate::didTapAccount);
  EXPECT_EQ(log->count("home.showSettings"), 1u);
  menu().choose("home");
  EXPECT_EQ(shellCalls(*log, mark), std::vector<std::string>{}) << "nothing rebuilt, nothing highlighted";
  EXPECT_EQ(log->count("home.hideSettings"), 1u);
  EXPECT_EQ(views->home->last(), home);

  menu().choose("groceries");
  mark = log->size();
  menu().choose("groceries");
  EXPECT_EQ(shellCalls(*log, mark), std::vector<std::string>{}) << "groceries has no first screen to go back to";
  EXPECT_EQ(views->groceries->made.size(), 1u);
}

TEST_F(MainTest, AnUnknownTabChangesNothing) {
  attach();
  std::size_t mark = log->size();
  // Neither an id missing from the menu nor an empty one logs any shell call.
  menu().choose("settings");
  menu().choose("");
  EXPECT_EQ(shellCalls(*log, mark), std::vector<std::string>{});
}

// The window's Ctrl and a digit: the tab at that place in the menu, as choosing it there does.
TEST_F(MainTest, AChosenTabPositionOpensTheMenusEntryThereAndNothingPastTheEnd) {
  attach();
  std::size_t mark = log->size();
  // Position 2 opens groceries and 4 is past the end of four entries, so positions count from
  // zero.
  view().chooseTab(2);
  EXPECT_EQ(shellCalls(*log, mark),
            (std::vector<std::string>{"main.clearContent", "main.showContent groceries", "menu.render groceries"}));
  mark = log->size();
  view().chooseTab(4);
  EXPECT_TRUE(shellCalls(*log, mark).empty()) << "the menu has four entries";
}

TEST_F(MainTest, TheActionableItemShowsHomeBudgetOrTheDefault) {
  attach();
  // Each actionable call returns a task, which run completes before the highlight is read.
  run(actionable()->showBudget());
  EXPECT_EQ(menu().renders.last().selectedId, "budget");
  std::size_t mark = log->size();
  // showDefault leaves an already open tab alone.
  run(actionable()->showDefault());
  EXPECT_EQ(shellCalls(*log, mark), std::vector<std::string>{}) << "a tab is open already";
  run(actionable()->showHome());
  EXPECT_EQ(menu().renders.last().selectedId, "home");
}

// One shake scenario: its name, the signed-in email or none, and whether the crash overlay should
// appear.
struct ShakeCase {
  const char* name;
  std::optional<std::string> email;
  bool crashes;
};

// Lets gtest print a case by its name.
void PrintTo(const ShakeCase& c, std::ostream* out) { *out << c.name; }

class MainShakeTest : public MainTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(MainShakeTest, OnlyDevelopersAndDemoAccountsCanSimulateACrash) {
  if (GetParam().email) signIn(*GetParam().email);
  attach();
  view().tripleShake();
  EXPECT_EQ(log->count("main.showCrashOverlay"), GetParam().crashes ? 1u : 0u);
}

// The first case checks the email is matched after trimming and ignoring case; the lookalike case
// checks the demo domain is matched whole, not as a suffix.
INSTANTIATE_TEST_SUITE_P(Sessions, MainShakeTest,
                         ::testing::Values(ShakeCase{"DeveloperInCapitalsWithSpaces", "  DEVELOPER@Pelmora.Test \t",
                                                     true},
                                           ShakeCase{"DemoDomain", "sam@example.com", true},
                                           ShakeCase{"LookalikeDomain", "sam@notexample.com", false},
                                           ShakeCase{"OrdinaryAddress", "ana@pelmora.test", false},
                                           ShakeCase{"NoSession", std::nullopt, false}),
                         CaseName());

TEST_F(MainTest, OneAlertAtATimeAndAFreshOneAfterItCloses) {
  signIn("sam@example.com");
  attach();
  view().tripleShake();
  // A second shake while the alert is open neither shows another overlay nor builds another alert.
  view().tripleShake();
  EXPECT_EQ(log->count("main.showCrashOverlay"), 1u);
  EXPECT_EQ(views->crash->made.size(), 1u);

  views->crash->last()->tapImOk();
  EXPECT_EQ(log->entries().back(), "main.hideCrashOverlay");
  // Forty seconds after closing, the alert still has its one render, so its countdown stopped when
  // it closed.
  advanceSeconds(40);
  EXPECT_EQ(views->crash->last()->renders.count(), 1u) << "the closed alert's countdown stopped";

  view().tripleShake();
  EXPECT_EQ(views->crash->made.size(), 2u);
  // Thirty seconds into an open alert, its phase has reached alerted.
  advanceSeconds(30);
  EXPECT_EQ(views->crash->last()->renders.last().phase, "alerted");
  views->crash->last()->tapImSafe();
  EXPECT_EQ(log->count("main.hideCrashOverlay"), 2u);
}

TEST_F(MainTest, DetachingStopsLocationAndTheCountdownAndLeavesNoCallback) {
  signIn("sam@example.com");
  attach();
  view().tripleShake();
  advanceSeconds(5);
  unmount(*router);
  router.reset();
  settle();
  // Detaching stops location monitoring exactly once.
  EXPECT_EQ(std::count(controller->calls.begin(), controller->calls.end(), "stopMonitoring"), 1);
  advanceSeconds(60);
  // Six is the first render plus five in the five seconds before detaching; the sixty seconds
  // after add none.
  EXPECT_EQ(views->crash->last()->renders.count(), 6u);
  EXPECT_EQ(views->crash->last()->delegate(), nullptr);
  EXPECT_TRUE(listener->calls.empty());
}

TEST_F(MainTest, HomesRequestsGoUpToTheListener) {
  attach();
  // Opens settings from home and returns the newest settings view, so each tap goes to a freshly
  // shown one.
  auto settingsOpen = [&] {
    views->home->last()->act(&HomeViewDelegate::didTapAccount);
    return views->home->settings->last();
  };
  settingsOpen()->tap(&SettingsViewDelegate::didTapSignOut);
  settingsOpen()->tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  // Both requests pass through home to the main listener, in order.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"didLogout", "didDeleteAccount"}));
}

// The household changed under the screens: a refused change leaves its page to say why, and the
// first read that shows the member elsewhere moves the screens to their household now, once.
TEST_F(MainTest, TheScreensMoveOnOnceAReadShowsTheHouseholdChanged) {
  attach();
  HouseholdScope& scope = *dependency->scope;
  // Seeing h1 first and a refusal with false report nothing; h1 only becomes the named household.
  scope.sawMember("h1");
  scope.sawRefusal(false);
  settle();
  EXPECT_TRUE(listener->calls.empty());
  EXPECT_EQ(scope.named(), "h1");

  // A member seen in another household reports one change and renames the scope.
  scope.sawMember("h2");
  settle();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"didChangeHousehold"}));
  EXPECT_EQ(scope.named(), "h2");
  // A later refusal does not report the change again.
  scope.sawRefusal(true);
  settle();
  EXPECT_EQ(listener->calls.size(), 1u);
}

// The screens built anew after the household changed under the last ones say so, once.
TEST_F(MainTest, ScreensBuiltAnewAfterTheHouseholdChangedSayWhatHappenedOnce) {
  attach();
  HouseholdScope& scope = *dependency->scope;
  // The second field, one or more, decides between the own-household and joined wording tested
  // below.
  scope.sawMember("h1", HouseholdScope::Seen{"The Okafors", 3});
  scope.sawMember("h2", HouseholdScope::Seen{"Noor's household", 1});
  settle();
  ASSERT_EQ(listener->calls, (std::vector<std::string>{"didChangeHousehold"}));
  EXPECT_TRUE(view().notices.empty()) << "the old screens say nothing";

  unmount(*router);
  // The rebuilt shell shows one notice, made by householdMoveText from the two sightings.
  attach();
  EXPECT_EQ(view().notices,
            (std::vector<std::string>{householdMoveText(
                {HouseholdScope::Seen{"The Okafors", 3}, HouseholdScope::Seen{"Noor's household", 1}})}));
  EXPECT_EQ(scope.named(), "h2");

  // Built again (signed in anew, say): nothing more to tell.
  unmount(*router);
  // The previous build already showed the move, so a third build shows no notice.
  attach();
  EXPECT_TRUE(view().notices.empty());
}

// What the line says, as far as the answers tell: alone now is removed (or left elsewhere), with
// others is joined elsewhere; an unread household is left unnamed rather than guessed.
TEST(HouseholdMoveTextTest, SaysWhyAsFarAsTheAnswersTell) {
  using Seen = HouseholdScope::Seen;
  // A missing earlier household is left unnamed; a missing later one drops the second sentence.
  const struct {
    HouseholdScope::Move move;
    std::string text;
  } cases[] = {
      {{Seen{"The Okafors", 3}, Seen{"Noor's household", 1}},
       "You're no longer a member of \u201CThe Okafors\u201D: you were removed, or left it on another computer. "
       "You're now in \u201CNoor's household\u201D, a household of your own."},
      {{Seen{"The Okafors", 3}, Seen{"Lee's family", 2}},
       "You're no longer a member of \u201CThe Okafors\u201D: you joined \u201CLee's family\u201D on another "
       "computer. It's your household now."},
      {{std::nullopt, Seen{"Noor's household", 1}},
       "You're no longer a member of the household shown before: you were removed, or left it on another "
       "computer. You're now in \u201CNoor's household\u201D, a household of your own."},
      {{Seen{"The Okafors", 3}, std::nullopt},
       "You're no longer a member of \u201CThe Okafors\u201D. Pelmora now shows the household you're in."},
  };
  for (const auto& row : cases) EXPECT_EQ(householdMoveText(row.move), row.text);
}

// Signing out forgets the household: the next account's screens name the one it reads.
TEST_F(MainTest, SigningOutForgetsTheHouseholdShown) {
  attach();
  dependency->scope->sawMember("h1");
  unmount(*router);
  router = nullptr;
  // Detaching and releasing the shell is enough to clear the named household back to empty.
  EXPECT_EQ(dependency->scope->named(), "");
}

}  // namespace
}  // namespace pelmora::testing
