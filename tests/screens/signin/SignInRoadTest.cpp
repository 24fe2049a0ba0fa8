// From launch to the signed-in shell and back, on screen: the whole unit tree with the real
// screens and services against the fake household service over loopback HTTP.

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/screens/signin/AutoLogin.h"
#include "desktop/screens/shell/SideMenuTab.h"
#include "services/session/SessionManager.h"
#include "features/household/root/RootInteractor.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::testing {
namespace {

// Counts the entries exactly equal to `line`, so "POST /auth/login" matches only whole request
// lines from `tree.requests()`; it gives zero when the request was never made.
std::size_t countOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Walks one road end to end: the landing with no page, a refused password that leaves the form as
// typed, then the right password, which reaches the shell with Home highlighted and a stored
// access token.
TEST(SignInRoadTest, LandingToLoginFailureThenSuccessShowsMainWithHomeHighlighted) {
  ScreenTree tree;
  tree.launch();
  ASSERT_TRUE(tree.onLanding());
  // On a fresh launch the landing shows its welcome, with no login or sign-up page pushed over it.
  EXPECT_EQ(tree.page(), nullptr);
  EXPECT_EQ(tree.window.find<TamselLabel>("landing.title")->text(), "Pelmora App");
  tree.window.save("landing");

  tree.logIn(ScreenTree::kEmail, "wrong password");
  auto* error = tree.window.find<TamselLabel>("login.error");
  ASSERT_NE(error, nullptr);
  // The error line shows only once the loopback request has been answered, so events are pumped
  // until it is visible before its text is read.
  ASSERT_TRUE(pumpEventsUntil([&] { return error->isVisible(); }));
  EXPECT_EQ(error->text(), "Invalid email or password.");
  // A refusal keeps the user on the landing screen, with the login page still open over it.
  EXPECT_TRUE(tree.onLanding());
  EXPECT_EQ(tree.window.find<QLineEdit>("login.email")->text(), ScreenTree::kEmail) << "typed text stays";
  EXPECT_EQ(tree.window.find<QLineEdit>("login.password")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(tree.window.find<TamselButton>("login.submit")->title(), "Log in");
  tree.window.save("login-failed");

  auto* password = tree.window.find<QLineEdit>("login.password");
  // The field is cleared first so the typed password replaces the wrong one instead of being added
  // after it.
  password->clear();
  tree.window.type(password, ScreenTree::kPassword);
  tree.window.key(Qt::Key_Return);
  // Both conditions are awaited because the shell can be up before a tab is highlighted, and
  // reading the highlight too early would give an empty name.
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.onMain() && !tree.highlightedTab().empty(); }));
  EXPECT_EQ(tree.highlightedTab(), "tab.home");
  EXPECT_EQ(tree.contentName(), "home");
  EXPECT_EQ(tree.page(), nullptr) << "the login page went with landing";
  // Two login requests: the refused attempt and the accepted one. A failed attempt is still sent
  // to the service.
  EXPECT_EQ(countOf(tree.requests(), "POST /auth/login"), 2u);
  // Success leaves the access token in the secret store under the session manager's key.
  EXPECT_EQ(tree.app->secrets->get(SessionManager::kAccessTokenKey).has_value(), true);
  tree.window.save("main-home");
}

TEST(SignInRoadTest, CtrlDigitsSwitchTabsAndTheHighlightFollows) {
  ScreenTree tree;
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());

  // The tab switch is checked with no pumping in between, so a Ctrl+digit press changes the
  // highlight and content before `key` returns.
  tree.window.key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(tree.highlightedTab(), "tab.calendar");
  EXPECT_EQ(tree.contentName(), "calendar");
  tree.window.save("main-calendar");

  // Each pair maps a digit to a tab name. The highlighted widget is named "tab." plus that name,
  // and the content area takes the bare name.
  for (const auto& [key, tab] : std::vector<std::pair<Qt::Key, std::string>>{
           {Qt::Key_3, "groceries"}, {Qt::Key_4, "budget"}, {Qt::Key_1, "home"}}) {
    tree.window.key(key, Qt::ControlModifier);
    EXPECT_EQ(tree.highlightedTab(), "tab." + tab);
    EXPECT_EQ(tree.contentName(), tab);
  }

  // Ctrl+5 names no tab, the Shift variant adds a modifier and a bare 2 has none, so none of the
  // three may move the highlight off Home.
  tree.window.key(Qt::Key_5, Qt::ControlModifier);
  tree.window.key(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
  tree.window.key(Qt::Key_2);
  EXPECT_EQ(tree.highlightedTab(), "tab.home") << "only Ctrl with a digit naming a tab switches";

  // The pointer reaches the same switch as the keyboard.
  tree.window.click(tree.window.findVisible("tab.budget"));
  EXPECT_EQ(tree.highlightedTab(), "tab.budget") << "and so does a click";
}

TEST(SignInRoadTest, SigningOutFromTheAccountPageLeavesLandingWithNoPage) {
  // The tests that open the account page and click "testSettings.Sign out" build the tree with
  // `testHome` set.
  ScreenTree tree({.testHome = true});
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());
  ASSERT_TRUE(tree.openAccountPage());
  // The pushed page fills the whole window rectangle, not just the content area beside the side
  // menu.
  EXPECT_EQ(tree.page()->geometry(), tree.window.widget()->rect()) << "the page covers the side menu too";
  tree.window.save("main-account-page");

  tree.window.click(tree.window.findVisible("testSettings.Sign out"));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.onLanding(); }));
  EXPECT_EQ(tree.page(), nullptr);
  // No navigation screen stays in use after sign-out, so the next sign-in starts from a clean
  // landing.
  EXPECT_TRUE(findInUse<TamselNavScreen>(tree.window.widget()).empty()) << "nothing left behind";
  // The logout request can reach the fake service after the landing is back, so its count is
  // awaited rather than read at once.
  EXPECT_TRUE(pumpEventsUntil([&] { return countOf(tree.requests(), "POST /auth/logout") == 1; }));
  // Signing out removes the stored access token.
  EXPECT_FALSE(tree.app->secrets->get(SessionManager::kAccessTokenKey).has_value());

  EXPECT_TRUE(tree.signInToHome()) << "signing in again works";
}

TEST(SignInRoadTest, AnExpiryWhileAPageIsOpenLeavesLandingWithThePageGone) {
  ScreenTree tree({.testHome = true});
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());
  ASSERT_TRUE(tree.openAccountPage());

  // An expiry reported with a page open must dismiss the page as well as the shell.
  tree.app->expiry->reportExpired();
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.onLanding(); }));
  EXPECT_EQ(tree.page(), nullptr);
  EXPECT_TRUE(findInUse<TamselNavScreen>(tree.window.widget()).empty());
  tree.window.save("landing-after-expiry");
}

TEST(SignInRoadTest, ATabSwitchByKeyboardTakesTheOpenPageAway) {
  ScreenTree tree({.testHome = true});
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());
  ASSERT_TRUE(tree.openAccountPage());

  // Switching tabs by keyboard closes the open account page, even though no one pressed its back
  // button.
  tree.window.key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(tree.highlightedTab(), "tab.calendar");
  EXPECT_EQ(tree.page(), nullptr);
}

// A new account whose invite code the service refuses: the join page takes the window with the
// keyboard in its code field, and the refusal is spoken in the service's words. "Not now" goes on
// to the shell, the keyboard on its selected tab.
constexpr const char* kRefusedCodeText = "That invite code isn't valid. Check it and try again.";

// Signs a new account up with `inviteCode` and waits until the join page has spoken its refusal.
void signUpWithARefusedCode(ScreenTree& tree, const QString& inviteCode) {
  // Starts from the landing screen; each field is looked up only once visible, because the sign-up
  // page is pushed by the click.
  tree.window.click(tree.window.findVisible("landing.getStarted"));
  tree.window.type(tree.window.findVisible<QLineEdit>("signup.name"), "Kim");
  tree.window.type(tree.window.findVisible<QLineEdit>("signup.email"), "kim@example.com");
  tree.window.type(tree.window.findVisible<QLineEdit>("signup.password"), "kim-password");
  // The code is typed as given, surrounding spaces included, so callers can check how the join
  // page trims it.
  tree.window.type(tree.window.findVisible<QLineEdit>("signup.invite"), inviteCode);
  // The reader is created before Return so it hears the announcement made when the refusal comes
  // back.
  ListeningReader reader;
  tree.window.key(Qt::Key_Return);
  // The expected announcement is the interactor's refusal text followed directly by the service's
  // own message.
  const QString told = QString::fromUtf8(RootInteractor::kInviteRefusedText) + kRefusedCodeText;
  // An ASSERT inside a void helper returns only from the helper, which is why callers wrap the
  // call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(pumpEventsUntil([&] {
    const auto spoken = reader.spoken();
    return std::find(spoken.begin(), spoken.end(), told) != spoken.end();
  }));
}

TEST(SignInRoadTest, ARefusedInviteCodeAtSignUpIsToldOnTheJoinPage) {
  ScreenTree tree;
  tree.launch();
  // Stops this test if the helper's wait failed, rather than going on against a screen that never
  // changed.
  ASSERT_NO_FATAL_FAILURE(signUpWithARefusedCode(tree, "Orca plums"));
  EXPECT_EQ(tree.pageTitle(), "Join a family");
  EXPECT_FALSE(tree.onMain());
  // The keyboard lands in the join page's code field, ready for another code.
  EXPECT_EQ(QApplication::focusWidget(), tree.window.findVisible<QLineEdit>("join.code"));
  tree.window.save("signup-refused-code");

  // Escape takes the "Not now" way out of the join page.
  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.onMain() && tree.highlightedTab() == "tab.home"; }));
  EXPECT_EQ(tree.page(), nullptr);
  // Focus reaches the Home tab only after the shell is built, so it is awaited separately.
  ASSERT_TRUE(pumpEventsUntil([&] { return QApplication::focusWidget() == tree.window.findVisible("tab.home"); }));
  // Only the single accept sent during sign-up reached the service; leaving with "Not now" sends
  // no further join request.
  EXPECT_EQ(countOf(tree.requests(), "POST /household/invitations/accept"), 1u);
}

// Ctrl+1 to Ctrl+4 work anywhere once there are tabs; before that (the join page after a refused
// code, the landing page) they are answered where they are pressed, and the keyboard stays put.
TEST(SignInRoadTest, TabKeysBeforeTheTabsExistAreAnswered) {
  ScreenTree tree;
  tree.launch();
  {
    ListeningReader reader;
    tree.window.key(Qt::Key_1, Qt::ControlModifier);
    // Comparing the whole vector checks that exactly one message was spoken, not just that this
    // one was among others.
    EXPECT_EQ(reader.spoken(), std::vector<QString>{"No tabs yet. Sign in or create an account first."});
  }
  ASSERT_NO_FATAL_FAILURE(signUpWithARefusedCode(tree, "Orca plums"));
  QWidget* code = tree.window.findVisible<QLineEdit>("join.code");
  ASSERT_EQ(QApplication::focusWidget(), code);
  // A fresh reader for each key, so each press must produce its own single announcement.
  for (Qt::Key digit : {Qt::Key_1, Qt::Key_3}) {
    ListeningReader reader;
    tree.window.key(digit, Qt::ControlModifier);
    EXPECT_EQ(reader.spoken(), std::vector<QString>{"No tabs yet. Join a family, or choose Not now to go on to Home."});
    // The press is answered where it happened: focus and page are unchanged.
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_EQ(tree.pageTitle(), "Join a family");
  }
}

// The refused code is back in the join page's field, selected: Return sends it again as it is,
// and the first key typed replaces it whole. Trimmed as sign-up sent it.
TEST(SignInRoadTest, TheRefusedCodeIsBackInTheJoinFieldToSendAgainOrReplace) {
  ScreenTree tree;
  tree.launch();
  // Leading and trailing spaces around the code test the trimming.
  ASSERT_NO_FATAL_FAILURE(signUpWithARefusedCode(tree, "  Orca plums "));
  auto* code = tree.window.findVisible<QLineEdit>("join.code");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), code);
  EXPECT_EQ(code->text(), "Orca plums");
  // The whole code is selected, so the next typed character replaces it instead of being added.
  EXPECT_EQ(code->selectedText(), "Orca plums");

  // Return sends the shown code again from the join page.
  tree.window.key(Qt::Key_Return);
  auto* error = tree.window.find<TamselLabel>("join.error");
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(pumpEventsUntil([&] { return error->isVisible() && error->text() == kRefusedCodeText; }));
  // The resend goes to the check endpoint exactly once; the accept sent at sign-up is counted
  // elsewhere.
  EXPECT_EQ(countOf(tree.requests(), "POST /household/invitations/check"), 1u);
  EXPECT_EQ(tree.pageTitle(), "Join a family");

  // Keys go to whatever has focus, which must still be the code field for the selection to be
  // replaced.
  QTest::keyClicks(QApplication::focusWidget(), "K");
  EXPECT_EQ(code->text(), "K");
  tree.window.key(Qt::Key_Escape);
  EXPECT_TRUE(pumpEventsUntil([&] { return tree.onMain(); }));
}

// AutoLogin keeps one value for the whole run, so the fixture clears it after each test to keep
// the value from reaching later ones.
class AutoLoginTest : public ::testing::Test {
 protected:
  void TearDown() override { AutoLogin::replace(std::nullopt); }
};

TEST_F(AutoLoginTest, SignsInByItselfAndAgainAfterSigningOut) {
  // The value is email, a colon, then password, the form this test uses to sign in with no typing.
  AutoLogin::replace(std::string(ScreenTree::kEmail) + ":" + ScreenTree::kPassword);
  ScreenTree tree({.testHome = true});
  tree.launch();
  // No `logIn` call: launching alone must reach Home.
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.highlightedTab() == "tab.home"; }));
  EXPECT_EQ(countOf(tree.requests(), "POST /auth/login"), 1u);

  ASSERT_TRUE(tree.openAccountPage());
  tree.window.click(tree.window.findVisible("testSettings.Sign out"));
  // Signing out brings a new landing, which signs in again by itself and sends a second login
  // request.
  ASSERT_TRUE(pumpEventsUntil([&] { return countOf(tree.requests(), "POST /auth/login") == 2; }));
  EXPECT_TRUE(pumpEventsUntil([&] { return tree.highlightedTab() == "tab.home"; })) << "a new landing repeats it";
}

TEST_F(AutoLoginTest, AValueWithoutAColonOnlyOpensTheLoginPage) {
  // A value without a colon, as the test name puts it, opens the login page but fills nothing.
  AutoLogin::replace("");
  ScreenTree tree;
  tree.launch();
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() != nullptr; }));
  EXPECT_TRUE(tree.window.findVisible<QLineEdit>("login.email")->text().isEmpty());
  // Pending events are run before checking, so a request sent a turn later would also be seen.
  pumpEvents();
  EXPECT_TRUE(tree.requests().empty());

  // The page is a navigation screen, so the cast reaches its bar and back button.
  tree.window.click(static_cast<TamselNavScreen*>(tree.page())->bar()->backButton());
  EXPECT_EQ(tree.page(), nullptr);
  // Hiding and showing the same landing must not open the login page again.
  tree.window.widget()->hide();
  tree.window.widget()->show();
  pumpEvents();
  EXPECT_EQ(tree.page(), nullptr) << "once per landing screen";
}

}  // namespace
}  // namespace pelmora::testing
