// The whole unit tree, built by the root's builder over fake views and the real services, driven
// as a user would: launch, sign in, switch tabs, sign out, expire, change household.

#include "features/household/root/RootBuilder.h"
#include "features/household/root/RootInteractor.h"
#include "platform/http/CurlHttpClient.h"
#include "services/api/HttpAuthenticatedApiClient.h"
#include "services/api/HttpUnauthenticatedApiClient.h"
#include "services/auth/AuthService.h"
#include "services/household/FamilyService.h"
#include "services/session/SessionManager.h"
#include "tests/features/household/FakeRemote.h"
#include "tests/features/household/TreeFakes.h"
#include "tests/support/FakeHouseholdService.h"
#include "tests/support/NamedCase.h"
#include "tests/support/TestAppDependency.h"

#include <gtest/gtest.h>

#include <cctype>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

constexpr const char* kBaseUrl = "https://api.pelmora.test/api/v1";
const std::string kFamily =
    R"({"id":"h-2","name":"New home","myRole":"owner","members":[{"userId":"u-1","name":"Ana","role":"owner","isYou":true}]})";

// Fixture that drives one whole tree per test. The members are initialised in declaration order,
// so the log comes before the views, and the views and the remote come before the app dependency
// that is built from them. Moving `app` above them would hand it members not yet constructed.
class TreeTest : public HouseholdTest {
 protected:
  // Only a test that launched has a root to take down, hence the null check. The settle then runs
  // what the deinit queued while the fakes it may touch are still alive.
  void TearDown() override {
    if (root) root->deinit();
    settle();
  }

  // Each call builds a fresh tree and replaces `root`. The teardown road test relies on this to
  // start every road from a new landing.
  void launch() {
    root = RootBuilder(app).build();
    root->launch();
  }
  // Writes the four entries straight into the stores the session manager reads, so a launch finds
  // a signed-in user without any login request. Email and user id go to the plain store; both
  // tokens go to the secret store.
  void storeSession(const Session& session) {
    app->keyValues->put(SessionManager::kEmailKey, session.email);
    app->keyValues->put(SessionManager::kUserIdKey, session.userId);
    app->secrets->put(SessionManager::kAccessTokenKey, session.accessToken);
    app->secrets->put(SessionManager::kRefreshTokenKey, session.refreshToken);
  }
  // Treats the email key alone as the mark of a stored session. Sign-out, expiry and deletion
  // tests expect it gone, and the road test removes just this key before each launch.
  bool sessionStored() const { return app->keyValues->get(SessionManager::kEmailKey).has_value(); }
  // Token renewals run on the background pool: waits until `done` holds, then runs for a moment
  // longer so that what the renewals' ends queued (later expiries included) has run as well.
  bool settleUntil(const std::function<bool()>& done) {
    const bool reached = pumpUntil(done);
    // The predicate never holds, so this pump always runs the full 50 ms. Its result is dropped.
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
    // Reports only whether `done` held within the first pump, not the state after the extra 50 ms.
    return reached;
  }

  FakeRootView& rootView() { return *views->view; }
  // Both checks require one slot set and the other empty. A state with neither, as while a join
  // request is held, counts as neither landing nor main.
  bool onLanding() { return rootView().landing != nullptr && rootView().main == nullptr; }
  bool onMain() { return rootView().main != nullptr && rootView().landing == nullptr; }
  // Several helpers go through `last()`, so after a sign-out or expiry they address the newly made
  // landing, settings or menu rather than a torn-down one.
  FakeLandingView& landing() { return *views->landing->last(); }
  FakeMainViewFactory& mainViews() { return *views->main; }
  FakeSideMenuView& menu() { return *mainViews().sideMenu->last(); }
  FakeHomeView& home() { return *mainViews().home->last(); }
  // Each call taps the account button on the newest home view again. It is meant to be called
  // while the home tab is showing.
  FakeSettingsView& openSettings() {
    home().act(&HomeViewDelegate::didTapAccount);
    return *mainViews().home->settings->last();
  }
  std::shared_ptr<RootActionableItem> rootItem() {
    // `dynamic_pointer_cast` yields an empty pointer if the root interactable does not implement
    // this interface.
    return std::dynamic_pointer_cast<RootActionableItem>(root->interactable());
  }
  std::shared_ptr<AppNavigator> navigator() { return std::dynamic_pointer_cast<AppNavigator>(root->interactable()); }

  // Needs landing on screen. The answer is registered before the form opens so the submission
  // finds it. The same email goes into the answer, so the stored email is the one the test passed
  // in.
  void logIn(const std::string& email = "ana@example.com") {
    remote->on(HttpMethod::Post, "/auth/login", 200, loginAnswer("u-1", email, "access-1", "refresh-1"));
    landing().openLogin();
    views->landing->login->last()->submit(email, "secret");
    // The settle lets the login answer travel back up to the root before the caller checks for
    // main.
    settle();
  }

  // Records view calls in order. Tests compare its entries, counts and slices taken `since` a
  // saved size.
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<FakeRootViewFactory> views = std::make_shared<FakeRootViewFactory>(log);
  std::shared_ptr<FakeRemote> remote = std::make_shared<FakeRemote>(kBaseUrl);
  std::shared_ptr<TestAppDependency> app = std::make_shared<TestAppDependency>(views, remote, kBaseUrl);
  std::shared_ptr<RootRouting> root;
};

TEST_F(TreeTest, WithoutAStoredSessionLaunchShowsLanding) {
  launch();
  EXPECT_TRUE(onLanding());
  EXPECT_EQ(landing().renders.count(), 1u);
  EXPECT_TRUE(mainViews().made.empty());
  // The root view is only a host for its children, so any render of its own would be unexpected.
  EXPECT_TRUE(rootView().renders.empty()) << "the root renders nothing of its own";
}

TEST_F(TreeTest, WithAStoredSessionLaunchShowsMainAndNeverBuildsLanding) {
  storeSession(Session("ana@example.com", "access-1", "refresh-1", "u-1"));
  launch();
  // Unlike the landing case, main is checked only after a settle.
  settle();
  EXPECT_TRUE(onMain());
  EXPECT_TRUE(views->landing->made.empty());
  EXPECT_EQ(menu().renders.last().selectedId, "home");
}

TEST_F(TreeTest, LoggingInShowsMainWithHomeOpenAndTheMenuOnHome) {
  launch();
  logIn();
  EXPECT_TRUE(onMain());
  EXPECT_EQ(log->count("root.showMain"), 1u);
  EXPECT_EQ(tabOf(mainViews().last()->content), "home");
  EXPECT_EQ(menu().renders.last().selectedId, "home");
  EXPECT_EQ(app->secrets->get(SessionManager::kAccessTokenKey), "access-1");
  EXPECT_EQ(views->landing->login->last()->delegate(), nullptr) << "landing and its form are gone";
}

// One failed-login case. `name` labels the instance, and `text` is what the login form must show
// for `status`.
struct LoginFailure {
  const char* name;
  int status;
  std::string text;
};

// gtest picks up this overload by argument-dependent lookup and prints only the case name in
// failure output.
void PrintTo(const LoginFailure& c, std::ostream* out) { *out << c.name; }

class TreeLoginFailureTest : public TreeTest, public ::testing::WithParamInterface<LoginFailure> {};

TEST_P(TreeLoginFailureTest, AFailedLoginStaysOnLandingWithItsText) {
  launch();
  // Only a status is registered, with no body. The expected text follows from the status alone,
  // e.g. 500 gives "Sign in failed (500). Please try again."
  remote->on(HttpMethod::Post, "/auth/login", GetParam().status);
  landing().openLogin();
  views->landing->login->last()->submit("ana@example.com", "wrong");
  settle();
  EXPECT_TRUE(onLanding());
  EXPECT_EQ(views->landing->login->last()->renders.last().errorMessage, GetParam().text);
  EXPECT_FALSE(sessionStored());
}

INSTANTIATE_TEST_SUITE_P(Statuses, TreeLoginFailureTest,
                         ::testing::Values(LoginFailure{"Refused", 401, "Invalid email or password."},
                                           LoginFailure{"Unprocessable", 422,
                                                        "Please enter a valid email and password."},
                                           LoginFailure{"ServerError", 500, "Sign in failed (500). Please try again."}),
                         CaseName());

// The loop ends back on "home". Each choice must leave the menu render for that tab as the very
// last logged call, after any content change.
TEST_F(TreeTest, TheMenuSwitchesTabsAndFollowsThem) {
  launch();
  logIn();
  for (const char* tab : {"calendar", "groceries", "budget", "home"}) {
    menu().choose(tab);
    settle();
    EXPECT_EQ(log->entries().back(), std::string("menu.render ") + tab);
    EXPECT_EQ(tabOf(mainViews().last()->content), tab);
  }
}

TEST_F(TreeTest, SigningOutSendsOneSignOutClearsTheSessionAndShowsLanding) {
  remote->on(HttpMethod::Post, "/auth/logout", 204);
  launch();
  logIn();
  FakeSettingsView& settings = openSettings();
  // The second tap arrives on the same settings view after the first. Together with the single
  // logout request expected below, this checks that a repeated tap starts nothing new.
  settings.tap(&SettingsViewDelegate::didTapSignOut);
  settings.tap(&SettingsViewDelegate::didTapSignOut);
  settle();
  EXPECT_TRUE(onLanding());
  EXPECT_EQ(remote->count("POST /auth/logout"), 1u);
  EXPECT_FALSE(sessionStored());
  EXPECT_FALSE(app->secrets->get(SessionManager::kAccessTokenKey).has_value());
  EXPECT_EQ(views->landing->made.size(), 2u) << "a fresh landing after signing out";
  EXPECT_EQ(landing().renders.last().notice, "") << "the user chose to leave: nothing to explain";
  // Monitoring stops once per sign-out, not once per tap.
  EXPECT_EQ(std::count(app->controller->calls.begin(), app->controller->calls.end(), "stopMonitoring"), 1);

  logIn();
  EXPECT_TRUE(onMain()) << "and signing in again works";
  // After the second sign-in the controller is asked for the account's location answer, "user:"
  // followed by the user id from the login answer.
  EXPECT_EQ(app->controller->account, "user:u-1") << "the location answer asked for is the account's";
}

TEST_F(TreeTest, RefusedTokensEverywhereLeadToOneExpiryBackToLanding) {
  remote->on(HttpMethod::Post, "/auth/logout", 204);
  storeSession(Session("ana@example.com", "stale", "stale-refresh", "u-1"));
  // Stale tokens are stored and every token is refused. The first authenticated calls at launch
  // fail, renewal is tried, and the session ends as expired.
  remote->refuseAllTokens();
  launch();
  // Waits for landing and the logout request together. Landing can appear before the logout
  // request has gone out from the background pool.
  ASSERT_TRUE(settleUntil([&] { return onLanding() && remote->count("POST /auth/logout") > 0; }));
  EXPECT_TRUE(onLanding());
  EXPECT_FALSE(sessionStored());
  // Refusals can race, so at least one renewal is required rather than an exact count.
  EXPECT_GE(remote->count("POST /auth/refresh"), 1u);
  EXPECT_EQ(remote->count("POST /auth/logout"), 1u) << "later expiries find nobody signed in";
  // Landing is shown once and main removed once, however many refused requests reported an expiry.
  EXPECT_EQ(log->count("root.showLanding"), 1u);
  EXPECT_EQ(log->count("root.removeMain"), 1u);
  EXPECT_EQ(landing().renders.last().notice, "Your session expired. Please sign in again.");
}

TEST_F(TreeTest, AnExpiryAfterSignInLeadsBackToLanding) {
  launch();
  logIn();
  // The second report arrives after the first one has ended the session. Only one logout and one
  // new landing may follow.
  app->expiry->reportExpired();
  app->expiry->reportExpired();
  settle();
  EXPECT_TRUE(onLanding());
  EXPECT_FALSE(sessionStored());
  EXPECT_EQ(remote->count("POST /auth/logout"), 1u);
  EXPECT_EQ(views->landing->made.size(), 2u);
  EXPECT_EQ(landing().renders.last().notice, "Your session expired. Please sign in again.") << "told why";
}

TEST_F(TreeTest, AnExpiryWhileNobodyIsSignedInChangesNothing) {
  launch();
  app->expiry->reportExpired();
  settle();
  EXPECT_TRUE(onLanding());
  EXPECT_EQ(views->landing->made.size(), 1u);
  // With nobody signed in, an expiry sends nothing, not even a logout.
  EXPECT_TRUE(remote->log().empty());
}

TEST_F(TreeTest, LeavingTheHouseholdBuildsAFreshMain) {
  remote->on(HttpMethod::Post, "/household/leave", 200, kFamily);
  launch();
  logIn();
  // Keeps the first main view, so that after the leave it can be compared with the newest one and
  // its delegate checked as cleared.
  auto firstMain = mainViews().last();
  openSettings().tap(&SettingsViewDelegate::didTapHousehold);
  mainViews().home->settings->household->last()->tapLeave();
  settle();
  EXPECT_TRUE(onMain());
  EXPECT_NE(mainViews().last(), firstMain);
  EXPECT_EQ(firstMain->delegate(), nullptr) << "the old main unit is gone";
  EXPECT_EQ(log->count("root.removeMain"), 1u);
  EXPECT_EQ(log->count("root.showMain"), 2u);
  // Searches for the first show only from the removal onward. Finding one proves a show came after
  // the removal.
  auto removed = std::find(log->entries().begin(), log->entries().end(), "root.removeMain");
  auto shownAgain = std::find(removed, log->entries().end(), "root.showMain");
  EXPECT_NE(shownAgain, log->entries().end()) << "the old one goes before the new one comes";
  EXPECT_EQ(menu().renders.last().selectedId, "home");
  EXPECT_TRUE(sessionStored());
}

TEST_F(TreeTest, SignUpWithACodeJoinsBeforeMain) {
  launch();
  remote->on(HttpMethod::Post, "/auth/signup", 201, signUpAnswer("u-2", "bo@example.com", "a2", "r2"));
  // The accept request is held, so the tree can be inspected mid-join and released later with a
  // chosen answer.
  auto join = remote->hold(HttpMethod::Post, "/household/invitations/accept");
  landing().openSignUp();
  views->landing->signUp->last()->submit("Bo", "bo@example.com", "secret12", " JOIN-7 ");
  settle();
  // While the join runs, neither landing nor main is up, so `onLanding` and `onMain` would both be
  // false here.
  EXPECT_EQ(rootView().landing, nullptr) << "landing goes while joining";
  EXPECT_EQ(rootView().main, nullptr);
  join->release(HttpResponse(200, {}, kFamily));
  settle();
  EXPECT_TRUE(onMain());
  // A join that succeeds never builds the join page.
  EXPECT_TRUE(views->join->made.empty());
}

TEST_F(TreeTest, ABlankCodeShowsMainAtOnceWithoutJoining) {
  launch();
  remote->on(HttpMethod::Post, "/auth/signup", 201, signUpAnswer("u-2", "bo@example.com", "a2", "r2"));
  landing().openSignUp();
  views->landing->signUp->last()->submit("Bo", "bo@example.com", "secret12", "   ");
  // No settle before the checks. With a code of only spaces, main must be up as soon as the
  // submission returns, and no accept request goes out.
  EXPECT_TRUE(onMain());
  EXPECT_EQ(remote->count("POST /household/invitations/accept"), 0u);
}

TEST_F(TreeTest, AnExpiryWhileJoiningLeavesLandingAndNoMainWithoutASession) {
  remote->on(HttpMethod::Post, "/auth/logout", 204);
  launch();
  remote->on(HttpMethod::Post, "/auth/signup", 201, signUpAnswer("u-2", "bo@example.com", "a2", "r2"));
  auto join = remote->hold(HttpMethod::Post, "/household/invitations/accept");
  landing().openSignUp();
  views->landing->signUp->last()->submit("Bo", "bo@example.com", "secret12", "JOIN-7");
  settle();
  // The expiry arrives while the join request is still held.
  app->expiry->reportExpired();
  settle();
  EXPECT_TRUE(onLanding());
  EXPECT_FALSE(sessionStored());

  // Releasing a successful join after the session ended must not bring main back.
  join->release(HttpResponse(200, {}, kFamily));
  settle();
  EXPECT_TRUE(onLanding()) << "the join's end does not bring up main without a session";
  EXPECT_TRUE(mainViews().made.empty());
  EXPECT_EQ(views->landing->made.size(), 2u);
}

TEST_F(TreeTest, AJoinRefusedForAnExpiredSessionStillEndsOnLanding) {
  remote->on(HttpMethod::Post, "/auth/logout", 204);
  launch();
  remote->on(HttpMethod::Post, "/auth/signup", 201, signUpAnswer("u-2", "bo@example.com", "a2", "r2"));
  // Token refusal starts after the signup answer was registered. The signup succeeds, and the
  // accept request that follows is refused.
  remote->refuseAllTokens();
  landing().openSignUp();
  views->landing->signUp->last()->submit("Bo", "bo@example.com", "secret12", "JOIN-7");
  // Renewals run on the pool, so the wait is for the logout that the resulting expiry sends.
  ASSERT_TRUE(settleUntil([&] { return remote->count("POST /auth/logout") > 0; }));
  EXPECT_TRUE(onLanding()) << "the expiry reported by the join request wins over showing main";
  EXPECT_FALSE(sessionStored());
  EXPECT_EQ(rootView().main, nullptr);
}

TEST_F(TreeTest, DeletingTheAccountSendsOneRequestThenShowsLanding) {
  launch();
  logIn();
  // Holding the delete keeps the request in flight, so the double confirm below happens before any
  // answer.
  auto deletion = remote->hold(HttpMethod::Delete, "/account");
  FakeSettingsView& settings = openSettings();
  settings.tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  settings.tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  settle();
  EXPECT_EQ(remote->count("DELETE /account"), 1u);
  EXPECT_TRUE(onMain()) << "nothing changes until the service answers";

  deletion->release(HttpResponse(204));
  settle();
  EXPECT_TRUE(onLanding());
  EXPECT_FALSE(sessionStored());
  // Deletion leaves a notice on landing, while a plain sign-out leaves it empty.
  EXPECT_EQ(landing().renders.last().notice, "Your account was deleted.") << "told, unlike a sign-out";
}

// The failure climbs back to the account page that asked, in the account service's words.
TEST_F(TreeTest, AFailedDeletionKeepsTheUserSignedInAndThePageSaysWhy) {
  launch();
  logIn();
  // A plain 500 with no body. The page's text carries the status, as in "Couldn't delete your
  // account (500)".
  remote->on(HttpMethod::Delete, "/account", 500);
  FakeSettingsView& settings = openSettings();
  settings.tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  settle();
  EXPECT_TRUE(onMain());
  EXPECT_TRUE(sessionStored());
  EXPECT_FALSE(settings.renders.last().isDeleting);
  EXPECT_EQ(settings.renders.last().errorMessage, "Couldn't delete your account (500). Please try again.");

  // Registering again for the same route replaces the 500 with 204 for the retry. `openSettings`
  // taps account again to reach a settings view.
  remote->on(HttpMethod::Delete, "/account", 204);
  openSettings().tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  settle();
  EXPECT_TRUE(onLanding()) << "a later try goes out";
}

TEST_F(TreeTest, ADeletionThatEndsAfterAnotherSignInLeavesThatSignInAlone) {
  launch();
  logIn("ana@example.com");
  auto deletion = remote->hold(HttpMethod::Delete, "/account");
  // The deletion is still held when the user signs out and then signs in as someone else.
  openSettings().tap(&SettingsViewDelegate::didConfirmDeleteAccount);
  openSettings().tap(&SettingsViewDelegate::didTapSignOut);
  settle();
  remote->on(HttpMethod::Post, "/auth/login", 200, loginAnswer("u-9", "bo@example.com", "a9", "r9"));
  landing().openLogin();
  views->landing->login->last()->submit("bo@example.com", "secret");
  settle();
  // The old deletion's success must not end the new user's session. The stored email stays the
  // second account's.
  deletion->release(HttpResponse(204));
  settle();
  EXPECT_TRUE(onMain());
  EXPECT_EQ(app->keyValues->get(SessionManager::kEmailKey), "bo@example.com");
}

TEST_F(TreeTest, TheOpenRootWorkflowWaitsForSignInThenShowsTheDefault) {
  launch();
  // With nobody signed in, neither workflow can finish. The second start cancels the first at
  // once, before any settle.
  Job first = navigator()->openRoot();
  Job second = navigator()->openRoot();
  EXPECT_TRUE(first.isCancelled()) << "a second start replaces the first";
  settle();
  EXPECT_FALSE(second.isCompleted()) << "nobody is signed in yet";
  logIn();
  settle();
  EXPECT_TRUE(second.isCompleted());
  EXPECT_EQ(second.outcome(), JobOutcome::Succeeded);
  EXPECT_EQ(menu().renders.last().selectedId, "home");
}

TEST_F(TreeTest, TheOpenRootWorkflowLeavesAnOpenTabAlone) {
  launch();
  logIn();
  menu().choose("budget");
  // Saves the log size, so the check below can show that the workflow caused no view call at all
  // when a tab is already open.
  std::size_t mark = log->size();
  Job run = navigator()->openRoot();
  settle();
  EXPECT_EQ(run.outcome(), JobOutcome::Succeeded);
  EXPECT_TRUE(log->since(mark).empty());
  EXPECT_EQ(tabOf(mainViews().last()->content), "budget");
}

TEST_F(TreeTest, WaitingForLoginAfterAHouseholdChangeGivesTheNewMain) {
  remote->on(HttpMethod::Post, "/household/leave", 200, kFamily);
  launch();
  logIn();
  // `runMain` waits for the job's value, here the main item for the current sign-in.
  auto before = runMain(rootItem()->waitForLogin());
  openSettings().tap(&SettingsViewDelegate::didTapHousehold);
  mainViews().home->settings->household->last()->tapLeave();
  settle();
  // Asked again after the leave, the wait yields the rebuilt main's item, which is the root's
  // first child.
  auto after = runMain(rootItem()->waitForLogin());
  EXPECT_NE(before, after);
  EXPECT_EQ(after, std::dynamic_pointer_cast<MainActionableItem>(root->children().front()->interactable()));
}

TEST_F(TreeTest, TearingTheTreeDownWhileRequestsRunLeavesNoCallback) {
  remote->on(HttpMethod::Post, "/auth/signup", 201, signUpAnswer("u-2", "bo@example.com", "a2", "r2"));
  // One road into a request that is still running when the tree goes away: the request's route
  // plus the user steps that send it.
  struct Road {
    const char* name;
    HttpMethod method;
    const char* path;
    std::function<void()> start;
  };
  const std::vector<Road> roads = {
      {"login", HttpMethod::Post, "/auth/login",
       [&] {
         landing().openLogin();
         views->landing->login->last()->submit("ana@example.com", "secret");
       }},
      {"join", HttpMethod::Post, "/household/invitations/accept",
       [&] {
         landing().openSignUp();
         views->landing->signUp->last()->submit("Bo", "bo@example.com", "secret12", "JOIN-7");
       }},
      {"deletion", HttpMethod::Delete, "/account",
       [&] {
         // The deletion road signs in first, because the delete is only reachable from settings
         // inside main.
         logIn();
         openSettings().tap(&SettingsViewDelegate::didConfirmDeleteAccount);
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // The previous road's sign-in left an email stored. Removing it keeps this launch on the path
    // the road's steps expect.
    app->keyValues->remove(SessionManager::kEmailKey);
    launch();
    // The hold is set before the steps run, so the road's request stays open.
    auto held = remote->hold(road.method, road.path);
    road.start();
    std::size_t mainsBefore = mainViews().made.size();
    std::size_t logBefore = log->size();
    root->deinit();
    // Resetting after deinit stops `TearDown` from taking this tree down a second time.
    root.reset();
    settle();
    EXPECT_TRUE(held->wasCancelled());
    // The login road gets a login body so its answer parses. The other two get `kFamily`, which
    // the join accepts and a deletion never reads.
    held->release(HttpResponse(200, {},
                               road.method == HttpMethod::Post && std::string(road.path) == "/auth/login"
                                   ? loginAnswer("u-1", "ana@example.com", "a", "r")
                                   : kFamily));
    settle();
    EXPECT_EQ(mainViews().made.size(), mainsBefore);
    // Compared with the sizes taken just before the teardown, neither a new main nor any logged
    // view call may follow the late answer.
    EXPECT_EQ(log->size(), logBefore) << "no view hears anything after the tree is gone";
  }
}

TEST(ShellTextTest, RecordsPrintTheirFieldsInOrder) {
  // Each record prints its type name and its fields as name=value in declaration order, with
  // strings unquoted.
  EXPECT_EQ(RootViewModel(false).toString(), "RootViewModel(isLoading=false)");
  EXPECT_EQ(LandingViewModel("Pelmora App", "Tagline", "Why").toString(),
            "LandingViewModel(appName=Pelmora App, tagline=Tagline, notice=Why)");
}

// The same road through real sockets: libcurl against the stateful fake of the remote service.
TEST(TreeLoopbackTest, SignInTabsAndSignOutOverHttp) {
  FakeHouseholdService service;
  service.addUser("ana@example.com", "secret-pw", "Ana");
  auto log = std::make_shared<CallLog>();
  auto views = std::make_shared<FakeRootViewFactory>(log);
  // No fake remote is passed, with the service's own base URL, so requests go out over real HTTP
  // to the loopback service.
  auto app = std::make_shared<TestAppDependency>(views, nullptr, service.baseUrl());
  auto root = RootBuilder(app).build();
  root->launch();
  // Landing is present straight after launch, with no pumping.
  ASSERT_NE(views->view->landing, nullptr);

  views->landing->last()->openLogin();
  views->landing->login->last()->submit("ana@example.com", "secret-pw");
  // A real round trip completes asynchronously, so the test pumps until main appears.
  ASSERT_TRUE(pumpUntil([&] { return views->view->main != nullptr; }));
  EXPECT_EQ(views->view->landing, nullptr);
  EXPECT_EQ(views->main->sideMenu->last()->renders.last().selectedId, "home");

  views->main->sideMenu->last()->choose("groceries");
  // No pump here: switching tabs needs no request and takes effect within the call.
  EXPECT_EQ(tabOf(views->main->last()->content), "groceries");

  views->main->sideMenu->last()->choose("home");
  views->main->home->last()->act(&HomeViewDelegate::didTapAccount);
  views->main->home->settings->last()->tap(&SettingsViewDelegate::didTapSignOut);
  // The shell changes at once on sign-out, while the logout request reaches the service only
  // later, hence the pump below.
  EXPECT_NE(views->view->landing, nullptr);
  EXPECT_EQ(views->view->main, nullptr);
  ASSERT_TRUE(pumpUntil([&] {
    for (const auto& request : service.requests()) {
      if (request.path == "/auth/logout") return true;
    }
    return false;
  }));
  EXPECT_FALSE(app->keyValues->get(SessionManager::kEmailKey).has_value());
  root->deinit();
  // Gives callbacks from requests still open time to run before the locals they may reach are
  // destroyed.
  pumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

// A new invitation of the household of the account with this address, made as its app would.
std::string inviteCodeOf(const FakeHouseholdService& service, const std::string& email, const std::string& password) {
  // Builds its own client stack with its own in-memory session, apart from any app under test, so
  // creating the invite leaves that app's session untouched.
  auto http = std::make_shared<CurlHttpClient>();
  auto sessions = std::make_shared<SessionManager>(std::make_shared<InMemoryKeyValueStore>(),
                                                   std::make_shared<InMemorySecureStore>());
  AuthService auth(std::make_shared<HttpUnauthenticatedApiClient>(http, service.baseUrl()));
  // Runs the login and stores the first value it yields as this stack's session, so the family
  // client below sends that account's tokens.
  sessions->setSession(runMain(auth.login(email, password).first()));
  FamilyService family(std::make_shared<HttpAuthenticatedApiClient>(http, service.baseUrl(), sessions,
                                                                    std::make_shared<SessionExpiryService>()));
  return runMain(family.createInvite()).code;
}

// A newcomer signs up with an invite code through the real service's routes.
class SignUpWithACodeTest : public ::testing::Test {
 protected:
  // The demo account is seeded before the tree is built. The tests fetch invite codes from its
  // household.
  void SetUp() override {
    service.seedDemo("demo-password");
    root = RootBuilder(app).build();
    root->launch();
  }
  void TearDown() override {
    root->deinit();
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
  }
  void signUp(const std::string& code) {
    views->landing->last()->openSignUp();
    views->landing->signUp->last()->submit("Kim", "kim@example.com", "kim-password", code);
  }
  FakeJoinView& joinPage() { return *views->join->last(); }
  // Needs a join page, at least one render, and the newest render not loading. Checking for any
  // render first keeps `last()` from running on none.
  bool joinPageIdle() {
    return views->view->join != nullptr && !joinPage().renders.all().empty() && !joinPage().renders.last().isLoading;
  }
  std::size_t answered(const std::string& path, int status) const {
    std::size_t count = 0;
    // Counts the requests the service recorded for this path that it answered with this status.
    for (const auto& request : service.requests()) count += request.path == path && request.status == status ? 1 : 0;
    return count;
  }

  FakeHouseholdService service;
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<FakeRootViewFactory> views = std::make_shared<FakeRootViewFactory>(log);
  std::shared_ptr<TestAppDependency> app = std::make_shared<TestAppDependency>(views, nullptr, service.baseUrl());
  std::shared_ptr<RootRouting> root;
};

// The account is made but the code is refused: the join page says so in the service's words, in
// place of the shell, and a good code joins from there. The newcomer's own household holds an item
// by then, so the good code asks first; the code that is no code never asks.
TEST_F(SignUpWithACodeTest, ARefusedCodeIsToldOnTheJoinPageAndAGoodOneJoinsFromThere) {
  // Not a valid code: the account is still made and signed in, but the accept is refused.
  signUp("Orca plums");
  ASSERT_TRUE(pumpUntil([&] { return joinPageIdle(); }));
  EXPECT_EQ(views->view->main, nullptr) << "the shell waits until the newcomer has chosen";
  EXPECT_EQ(views->view->landing, nullptr);
  EXPECT_EQ(joinPage().renders.last().errorMessage,
            std::string(RootInteractor::kInviteRefusedText) + "That invite code isn't valid. Check it and try again.");
  EXPECT_TRUE(app->keyValues->get(SessionManager::kEmailKey).has_value()) << "signed in all the same";

  // Gives the newcomer's own household an item, so a good code must first ask before it discards
  // that household.
  service.addGrocery(*service.userIdOf("kim@example.com"), "Pears");
  const std::size_t before = joinPage().renders.count();
  joinPage().submit("Orca plums");
  ASSERT_TRUE(pumpUntil([&] { return joinPage().renders.count() > before && joinPageIdle(); }));
  // The refused retry is compared as a whole model: not loading, the refusal message, and no
  // discard question.
  EXPECT_EQ(joinPage().renders.last(),
            (JoinFamilyViewModel{false, "That invite code isn't valid. Check it and try again.", std::nullopt}))
      << "a code that lets nobody in asks to delete nothing";

  // The demo household's fresh invite is a good code, but the page stops at the discard question
  // first.
  joinPage().submit(inviteCodeOf(service, "demo@example.com", "demo-password"));
  ASSERT_TRUE(pumpUntil([&] { return joinPage().renders.last().discardQuestion.has_value(); }));
  EXPECT_EQ(answered("/household/invitations/accept", 200), 0u) << "nothing joined before the answer";
  // Only a yes to the question sends the accept, which the service then answers with 200 once.
  joinPage().answer(true);
  ASSERT_TRUE(pumpUntil([&] { return views->view->main != nullptr; }));
  EXPECT_EQ(views->view->join, nullptr);
  EXPECT_EQ(answered("/household/invitations/accept", 200), 1u);
}

TEST_F(SignUpWithACodeTest, NotNowGoesOnToTheShellWithoutJoining) {
  signUp("Orca plums");
  ASSERT_TRUE(pumpUntil([&] { return joinPageIdle(); }));
  // Cancelling brings up the shell within the call, with no pump, and sends no accept.
  joinPage().tapCancel();
  EXPECT_NE(views->view->main, nullptr);
  EXPECT_EQ(views->view->join, nullptr);
  EXPECT_EQ(answered("/household/invitations/accept", 200), 0u);
}

// The code as people copy it: in lower case, in two halves, or in the invite link with the words
// of a message around it.
TEST_F(SignUpWithACodeTest, AGoodCodeAsPeopleCopyItJoins) {
  std::string code = inviteCodeOf(service, "demo@example.com", "demo-password");
  // The split below assumes eight characters, giving halves of four: "ABCD2345" becomes
  // "abcd-2345" inside the link.
  ASSERT_EQ(code.size(), 8u);
  std::string lower = code;
  // The cast to unsigned char keeps `tolower` defined for any byte value.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The code is lower-cased, broken by a hyphen, and wrapped in a link and a sentence. The join
  // must still find it and succeed.
  signUp("Join us: https://pelmora.app/join/" + lower.substr(0, 4) + "-" + lower.substr(4) + ". See you!");
  ASSERT_TRUE(pumpUntil([&] { return views->view->main != nullptr; }));
  EXPECT_TRUE(views->join->made.empty());
  EXPECT_EQ(answered("/household/invitations/accept", 200), 1u);
}

TEST_F(SignUpWithACodeTest, AGoodCodeJoinsAndTheShellFollowsAtOnce) {
  // A good code with an empty new household goes straight through: no join page, one accepted
  // join, then the shell.
  signUp(inviteCodeOf(service, "demo@example.com", "demo-password"));
  ASSERT_TRUE(pumpUntil([&] { return views->view->main != nullptr; }));
  EXPECT_TRUE(views->join->made.empty());
  EXPECT_EQ(answered("/household/invitations/accept", 200), 1u);
}

}  // namespace
}  // namespace pelmora::testing
