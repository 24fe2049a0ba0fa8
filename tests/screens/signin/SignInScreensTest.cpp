// The landing, login and sign-up screens through their view holders, each in a window of its own,
// with recording delegates in place of the core.

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/screens/signin/AutoLogin.h"
#include "desktop/screens/signin/LandingScreen.h"
#include "desktop/screens/signin/LandingViewHolder.h"
#include "desktop/screens/signin/LoginScreen.h"
#include "desktop/screens/signin/LoginViewHolder.h"
#include "desktop/screens/signin/SignUpScreen.h"
#include "desktop/screens/signin/SignUpViewHolder.h"
#include "tests/screens/RecordingDelegates.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/ListeningReader.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::testing {
namespace {

// The delegate is set before the view is shown, so anything the screen asks for on appearing
// reaches the recording delegate.
struct Landing {
  Landing() {
    holder->setDelegate(delegate);
    window.show(holder->makeNSView());
  }
  // Valid only once `makeNSView` has run, which the constructor does.
  LandingScreen& screen() { return *holder->screen(); }

  std::shared_ptr<RecordingLandingDelegate> delegate = std::make_shared<RecordingLandingDelegate>();
  std::shared_ptr<LandingViewHolder> holder = std::make_shared<LandingViewHolder>();
  // Members are built in declaration order, so the delegate and holder exist before the
  // constructor body uses them.
  ScreenWindow window;
};

TEST(LandingScreenTest, RenderSetsTheTitleAndTheTaglineOnly) {
  Landing landing;
  // Renders the landing with the two texts, and no notice.
  landing.holder->renderLanding(LandingViewModel("Pelmora App", "One super app for your personal and family life"));
  EXPECT_EQ(landing.screen().titleLabel()->text(), "Pelmora App");
  EXPECT_EQ(landing.screen().taglineLabel()->text(), "One super app for your personal and family life");
  EXPECT_EQ(landing.window.find<TamselButton>("landing.getStarted")->title(), "Get started");
  EXPECT_EQ(landing.window.find<TamselButton>("landing.logIn")->title(), "Log in");
  const QImage image = landing.window.grab();
  // A pixel near the top and one near the bottom are checked against the two ends of the desktop
  // backdrop, within a tolerance of 4. On failure the actual colour is printed.
  EXPECT_TRUE(sameColor(image.pixelColor(480, 2), Tamsel::desktop().front(), 4)) << colorAt(image, {480, 2});
  EXPECT_TRUE(sameColor(image.pixelColor(480, 757), Tamsel::desktop().back(), 4)) << colorAt(image, {480, 757});
}

// A sign-in that ended by itself (a refused renewal) says why on the page the user lands on, and a
// reader hears it; a landing after the user's own sign-out says nothing.
TEST(LandingScreenTest, AnEndedSignInSaysWhyAndIsSpoken) {
  const QString why = QStringLiteral("Your session expired. Please sign in again.");
  Landing landing;
  // The reader is created before the render so it hears the notice when it is spoken.
  ListeningReader reader;
  landing.holder->renderLanding(LandingViewModel("Pelmora App", "Tagline", why.toStdString()));
  auto* notice = landing.window.findVisible<TamselLabel>("landing.notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), why);
  EXPECT_TRUE(notice->isAnnounced());
  // The announcement can come after the render, so events are pumped until the reader has heard
  // it.
  EXPECT_TRUE(pumpEventsUntil([&] {
    const std::vector<QString> spoken = reader.spoken();
    return std::find(spoken.begin(), spoken.end(), why) != spoken.end();
  }));
  landing.window.save("landing-expired");

  // A second landing rendered without a reason shows no notice label at all.
  Landing plain;
  plain.holder->renderLanding(LandingViewModel("Pelmora App", "Tagline"));
  EXPECT_EQ(plain.window.findVisible("landing.notice"), nullptr);
}

TEST(LandingScreenTest, ButtonsOpenTheFormsAndNothingAfterTheDelegateIsGone) {
  Landing landing;
  landing.window.click(landing.window.find("landing.getStarted"));
  landing.window.click(landing.window.find("landing.logIn"));
  // Recorded in click order, one call for each button.
  EXPECT_EQ(landing.delegate->calls, (std::vector<std::string>{"openSignUp", "openLogin"}));

  // The fixture releases its pointer to the delegate.
  landing.delegate.reset();
  landing.window.click(landing.window.find("landing.logIn"));
  // Events are pumped so that a call queued by the click would arrive before `next` is set, not
  // after.
  pumpEvents();
  // The click went nowhere: a delegate set afterwards hears only of the clicks that follow.
  auto next = std::make_shared<RecordingLandingDelegate>();
  landing.holder->setDelegate(next);
  pumpEvents();
  // The earlier click is not replayed to the new delegate.
  EXPECT_TRUE(next->calls.empty());
  landing.window.click(landing.window.find("landing.getStarted"));
  EXPECT_EQ(next->calls, std::vector<std::string>{"openSignUp"});
}

TEST(LandingScreenTest, FormsOpenAsPagesWhoseBackGoesToTheFormsDelegate) {
  Landing landing;
  auto login = std::make_shared<LoginViewHolder>();
  auto loginDelegate = std::make_shared<RecordingLoginDelegate>();
  login->setDelegate(loginDelegate);

  // Showing a login child pushes its view as a page over the landing screen.
  landing.holder->showLogin(login);
  auto* page = landing.screen().childPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->bar()->titleLabel()->text(), "Log in");
  EXPECT_FALSE(landing.screen().welcome()->isVisible());
  // The page covers the landing screen's whole rectangle and hides the welcome part.
  EXPECT_EQ(page->geometry(), landing.screen().rect());
  EXPECT_EQ(QApplication::focusWidget(), login->screen()->email()->field()) << "typing can start at once";
  landing.window.save("login");

  // The back button reports to the login form's delegate; the landing delegate hears nothing.
  landing.window.click(page->bar()->backButton());
  EXPECT_EQ(loginDelegate->calls, (std::vector<std::string>{"didTapBack"}));
  EXPECT_TRUE(landing.delegate->calls.empty());
  // Back only reports; the landing's own hide call removes the page.
  EXPECT_EQ(landing.screen().childPage(), page) << "the page stays until landing hides it";

  landing.holder->hideLogin();
  // Removal is checked after pumping, which allows for a deferred teardown.
  pumpEvents();
  EXPECT_EQ(landing.screen().childPage(), nullptr);
  EXPECT_TRUE(landing.screen().welcome()->isVisible());

  auto signUp = std::make_shared<SignUpViewHolder>();
  landing.holder->showSignUp(signUp);
  EXPECT_EQ(landing.screen().childPage()->bar()->titleLabel()->text(), "Create account");
  landing.window.save("signup");
  // Showing login over an open sign-up page replaces it, so exactly one navigation screen stays in
  // use.
  landing.holder->showLogin(login);
  pumpEvents();
  EXPECT_EQ(findInUse<TamselNavScreen>(landing.window.widget()).size(), 1u) << "a new page replaces the old";

  landing.holder->hideSignUp();
  // A null child pushes no page, and after `hideSignUp` none is left.
  landing.holder->showLogin(nullptr);
  EXPECT_EQ(landing.screen().childPage(), nullptr) << "a child without a view pushes nothing";
}

// Shows and hides pages on the sign-in road, then checks that no delegate counted a didAppear
// call.
TEST(LandingScreenTest, NoHolderOfTheSignInRoadPostsDidAppear) {
  Landing landing;
  auto login = std::make_shared<LoginViewHolder>();
  auto loginDelegate = std::make_shared<RecordingLoginDelegate>();
  login->setDelegate(loginDelegate);
  auto signUp = std::make_shared<SignUpViewHolder>();
  auto signUpDelegate = std::make_shared<RecordingSignUpDelegate>();
  signUp->setDelegate(signUpDelegate);
  landing.holder->showLogin(login);
  landing.holder->hideLogin();
  landing.holder->showSignUp(signUp);
  pumpEvents();
  EXPECT_EQ(
      landing.delegate->count("didAppear") + loginDelegate->count("didAppear") + signUpDelegate->count("didAppear"),
      0u);
}

// Same arrangement as Landing: the delegate is set before the view is shown.
struct Login {
  Login() {
    holder->setDelegate(delegate);
    window.show(holder->makeNSView());
  }
  LoginScreen& screen() { return *holder->screen(); }

  std::shared_ptr<RecordingLoginDelegate> delegate = std::make_shared<RecordingLoginDelegate>();
  std::shared_ptr<LoginViewHolder> holder = std::make_shared<LoginViewHolder>();
  ScreenWindow window;
};

// One render case: `isLoading` and `error` go into the view model. The remaining fields are the
// expected button state, the titles of both forms and whether the error line shows.
struct FormRender {
  const char* name;
  bool isLoading;
  std::optional<std::string> error;
  bool takesPresses;
  const char* loginTitle;
  const char* signUpTitle;
  bool errorShown;
};

// Lets the test name print each case by its `name` field.
void PrintTo(const FormRender& c, std::ostream* out) { *out << c.name; }

class FormRenderTest : public ::testing::TestWithParam<FormRender> {};

TEST_P(FormRenderTest, ButtonAndErrorLineFollowTheRenderTheFieldsStay) {
  const FormRender& c = GetParam();
  Login login;
  // Text is typed before the render to prove that rendering leaves the typed field alone, even
  // though the model carries other texts.
  login.window.type(login.screen().email()->field(), "ana@example.com");
  login.holder->renderForm(LoginViewModel("x", "y", c.isLoading, c.error));
  EXPECT_TRUE(login.screen().submitButton()->isEnabled()) << "busy at most, never disabled";
  // A loading render makes the button busy instead of disabled; it takes presses only when not
  // busy.
  EXPECT_EQ(!login.screen().submitButton()->isBusy(), c.takesPresses);
  EXPECT_EQ(login.screen().submitButton()->title(), QString::fromUtf8(c.loginTitle));
  EXPECT_EQ(login.screen().errorLabel()->isVisible(), c.errorShown);
  if (c.errorShown) {
    EXPECT_EQ(login.screen().errorLabel()->text().toStdString(), *c.error);
  }
  EXPECT_EQ(login.screen().email()->field()->text(), "ana@example.com");

  auto signUp = std::make_shared<SignUpViewHolder>();
  signUp->renderSignUp(SignUpViewModel("", "", "", "", c.isLoading, c.error));
  EXPECT_TRUE(signUp->screen()->submitButton()->isEnabled());
  EXPECT_EQ(!signUp->screen()->submitButton()->isBusy(), c.takesPresses);
  EXPECT_EQ(signUp->screen()->submitButton()->title(), QString::fromUtf8(c.signUpTitle));
  // The sign-up view is never put in a window, so visibility is checked relative to its screen
  // rather than with isVisible.
  EXPECT_EQ(signUp->screen()->errorLabel()->isVisibleTo(signUp->screen()), c.errorShown);
}

INSTANTIATE_TEST_SUITE_P(
    States, FormRenderTest,
    ::testing::Values(FormRender{"Loading", true, std::nullopt, false, "Logging in\u2026", "Creating\u2026", false},
                      FormRender{"Failed", false, "Invalid email or password.", true, "Log in", "Create account", true},
                      FormRender{"EmptyError", false, "", true, "Log in", "Create account", false}),
    CaseName());

TEST(LoginScreenTest, SubmitsWhatWasTypedExactlyAndMasksThePassword) {
  Login login;
  // Surrounding spaces are typed on purpose: the delegate must get the text untrimmed.
  login.window.type(login.screen().email()->field(), "  ana@example.com ");
  login.window.type(login.screen().password()->field(), " s3cret ");
  EXPECT_EQ(login.screen().password()->field()->echoMode(), QLineEdit::Password);
  const QImage image = login.window.grab();
  // A pixel of the form is checked against the panel colour.
  EXPECT_TRUE(sameColor(image.pixelColor(480, 700), Tamsel::panel())) << colorAt(image, {480, 700});
  login.window.click(login.screen().submitButton());
  ASSERT_EQ(login.delegate->forms.size(), 1u);
  EXPECT_EQ(login.delegate->forms[0], LoginViewModel("  ana@example.com ", " s3cret ", false, std::nullopt));

  // Return in the focused field, the password, submits the form again.
  login.window.key(Qt::Key_Return);
  EXPECT_EQ(login.delegate->forms.size(), 2u) << "Return in a field submits too";
  login.holder->renderForm(LoginViewModel("", "", true));
  // After a loading render, Return sends nothing.
  login.window.key(Qt::Key_Return);
  EXPECT_EQ(login.delegate->forms.size(), 2u) << "but not while a sign-in is on its way";
  login.window.save("login-loading");
  EXPECT_EQ(login.delegate->count("didAppear"), 0u);
}

// Two Tabs from the email field pass the password and reach the submit button.
TEST(LoginScreenTest, TheButtonIsReachableByTabAndSpace) {
  Login login;
  login.window.type(login.screen().email()->field(), "a@b.c");
  login.window.key(Qt::Key_Tab);
  login.window.key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), login.screen().submitButton());
  login.window.key(Qt::Key_Space);
  EXPECT_EQ(login.delegate->forms.size(), 1u);

  // While the sign-in runs the keyboard stays on the button, and a second press does nothing.
  login.holder->renderForm(LoginViewModel("", "", true));
  // Events are pumped so any focus change caused by the busy state has happened before focus is
  // checked.
  pumpEvents();
  EXPECT_EQ(QApplication::focusWidget(), login.screen().submitButton());
  login.window.key(Qt::Key_Space);
  login.window.key(Qt::Key_Return);
  EXPECT_EQ(login.delegate->forms.size(), 1u);
  // A render with an error ends the busy state, and the button keeps the keyboard.
  login.holder->renderForm(LoginViewModel("", "", false, "Invalid email or password."));
  EXPECT_EQ(QApplication::focusWidget(), login.screen().submitButton());
  login.window.key(Qt::Key_Space);
  EXPECT_EQ(login.delegate->forms.size(), 2u) << "taken again once the answer is in";
}

// One auto-login case: the stored value, the email and password the fields should show, and
// whether a form is submitted.
struct AutoFill {
  const char* name;
  std::optional<std::string> value;
  const char* email;
  const char* password;
  bool submits;
};

void PrintTo(const AutoFill& c, std::ostream* out) { *out << c.name; }

class AutoFillTest : public ::testing::TestWithParam<AutoFill> {
 protected:
  // Clears the run-wide auto-login value so each case starts from its own.
  void TearDown() override { AutoLogin::replace(std::nullopt); }
};

TEST_P(AutoFillTest, FillsAtTheFirstColonAndSubmitsOnceOneTurnLater) {
  const AutoFill& c = GetParam();
  // Set before the holder is built, so the value is in place when the form is made and shown.
  AutoLogin::replace(c.value);
  auto delegate = std::make_shared<RecordingLoginDelegate>();
  auto holder = std::make_shared<LoginViewHolder>();
  holder->setDelegate(delegate);
  ScreenWindow window;
  window.show(holder->makeNSView());
  EXPECT_EQ(holder->screen()->email()->field()->text().toStdString(), c.email);
  EXPECT_EQ(holder->screen()->password()->field()->text().toStdString(), c.password);
  ASSERT_EQ(delegate->forms.size(), c.submits ? 1u : 0u);
  if (c.submits) {
    // The password sent matches the part after the first colon.
    EXPECT_EQ(delegate->forms[0].password, c.password);
  }

  // Hiding and showing again must not fill or submit a second time.
  window.widget()->hide();
  window.widget()->show();
  pumpEvents();
  EXPECT_EQ(delegate->forms.size(), c.submits ? 1u : 0u) << "at most once per form";
}

// The value is split at its first colon only: "p:w" stays whole as the password. A trailing colon
// fills an empty password and still submits.
INSTANTIATE_TEST_SUITE_P(
    Values, AutoFillTest,
    ::testing::Values(AutoFill{"Absent", std::nullopt, "", "", false},
                      AutoFill{"NoColon", std::string("ana@example.com"), "", "", false},
                      AutoFill{"Plain", std::string("ana@example.com:pw"), "ana@example.com", "pw", true},
                      AutoFill{"TwoColons", std::string("ana@example.com:p:w"), "ana@example.com", "p:w", true},
                      AutoFill{"EndsInAColon", std::string("ana@example.com:"), "ana@example.com", "", true}),
    CaseName());

// Capturing takes the variable out of the environment and keeps its value. A second capture finds
// no variable and keeps the first value.
TEST(AutoLoginCaptureTest, CapturingRemovesTheVariableAndKeepsTheValue) {
  setenv("PELMORA_AUTOLOGIN", "a@b.c:pw", 1);
  AutoLogin::captureFromEnvironment();
  EXPECT_EQ(std::getenv("PELMORA_AUTOLOGIN"), nullptr);
  EXPECT_EQ(AutoLogin::value(), "a@b.c:pw");
  AutoLogin::captureFromEnvironment();
  EXPECT_EQ(AutoLogin::value(), "a@b.c:pw") << "kept for the whole run";
  // This test has no fixture, so it clears the value itself.
  AutoLogin::replace(std::nullopt);
}

TEST(LandingAutoOpenTest, OpensTheLoginFormOncePerScreenEvenWithAnEmptyValue) {
  AutoLogin::replace("");
  {
    Landing landing;
    pumpEvents();
    // Even this value opens the login form, once, after a turn of events.
    EXPECT_EQ(landing.delegate->calls, (std::vector<std::string>{"openLogin"}));
    landing.window.widget()->hide();
    landing.window.widget()->show();
    pumpEvents();
    EXPECT_EQ(landing.delegate->count("openLogin"), 1u);
  }
  // With no value at all, a new landing asks for nothing.
  AutoLogin::replace(std::nullopt);
  Landing plain;
  pumpEvents();
  EXPECT_TRUE(plain.delegate->calls.empty());
}

TEST(SignUpScreenTest, SendsTheFourTextsAsTyped) {
  auto delegate = std::make_shared<RecordingSignUpDelegate>();
  auto holder = std::make_shared<SignUpViewHolder>();
  holder->setDelegate(delegate);
  ScreenWindow window;
  window.show(holder->makeNSView());
  // Spaces in the name and password are sent as typed; the empty invite field is sent as an empty
  // string.
  window.type(holder->screen()->name()->field(), " Ana ");
  window.type(holder->screen()->email()->field(), "ana@example.com");
  window.type(holder->screen()->password()->field(), "pw pw");
  EXPECT_EQ(holder->screen()->password()->field()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(holder->screen()->invite()->field()->placeholderText(), "Invite code (optional)");
  window.save("signup-filled");
  window.click(holder->screen()->submitButton());
  ASSERT_EQ(delegate->forms.size(), 1u);
  EXPECT_EQ(delegate->forms[0], SignUpViewModel(" Ana ", "ana@example.com", "pw pw", "", false, std::nullopt));
  // A failed render, kept as a snapshot of the error state.
  holder->renderSignUp(SignUpViewModel("", "", "", "", false, "An account with that email already exists."));
  window.save("signup-failed");
}

}  // namespace
}  // namespace pelmora::testing
