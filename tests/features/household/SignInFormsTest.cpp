// The sign-in and sign-up forms against the real authentication service over a scripted transport.

#include "features/household/login/LoginBuilder.h"
#include "features/household/signup/SignUpBuilder.h"
#include "platform/http/HttpError.h"
#include "ribs/ActiveHelpers.h"
#include "services/auth/AuthService.h"
#include "tests/features/household/ShellFakes.h"
#include "tests/support/NamedCase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// The session the scripted answers decode to; every loginAnswer and signUpAnswer here uses the
// matching user id, address and tokens.
const Session kSession("ana@example.com", "access-1", "refresh-1", "u-1");

// Parses the JSON body of the request at index. A request without a body parses as JSON null, so
// comparing it with an object fails instead of throwing.
nlohmann::json sentBody(ScriptedTransport& transport, std::size_t index = 0) {
  return nlohmann::json::parse(transport.request(index).body.value_or("null"));
}

// Fails every request with a failure that carries no message.
class SilentFailureAuth final : public AuthServiceInterface {
 public:
  Flow<Session> login(const std::string&, const std::string&) override { return Flow<Session>::fromTask(failSession); }
  Flow<Session> signup(const std::string&, const std::string&, const std::string&) override {
    return Flow<Session>::fromTask(failSession);
  }
  Flow<Unit> logout(const std::string&, const std::string&) override { return Flow<Unit>::fromTask(failUnit); }

 private:
  // The co_return makes each of these a coroutine, so the throw happens inside the coroutine body
  // and the co_return after it is never reached. The empty message is what makes the forms fall
  // back to their own text.
  static Task<Session> failSession() {
    throw std::runtime_error("");
    co_return kSession;
  }
  static Task<Unit> failUnit() {
    throw std::runtime_error("");
    co_return Unit{};
  }
};

class FormDependency final : public LoginDependency, public SignUpDependency {
 public:
  // One object serves both builders; the two view factories share the test's log, which is not
  // stored here.
  FormDependency(std::shared_ptr<AuthServiceInterface> auth, std::shared_ptr<CallLog> log)
      : auth_(std::move(auth)),
        login(std::make_shared<FakeLoginViewFactory>(log)),
        signUp(std::make_shared<FakeSignUpViewFactory>(log)) {}
  std::shared_ptr<AuthServiceInterface> authService() const override { return auth_; }
  std::shared_ptr<LoginViewFactory> loginViewFactory() const override { return login; }
  std::shared_ptr<SignUpViewFactory> signUpViewFactory() const override { return signUp; }

  std::shared_ptr<AuthServiceInterface> auth_;
  std::shared_ptr<FakeLoginViewFactory> login;
  std::shared_ptr<FakeSignUpViewFactory> signUp;
};

// kind is login, closeLogin, signUp or closeSignUp. session is set only for the two completions,
// and inviteCode only for signUp.
struct Report {
  std::string kind;
  std::optional<Session> session;
  std::string inviteCode;
};

class RecordingFormListener final : public LoginListener, public SignUpListener {
 public:
  void didCompleteLogin(LoginInteractable&, const Session& session) override {
    reports.push_back({"login", session, ""});
  }
  // The two didRequestClose overloads are told apart by the interactable's type, so each form's
  // close is recorded under its own kind.
  void didRequestClose(LoginInteractable&) override { reports.push_back({"closeLogin", std::nullopt, ""}); }
  void didCompleteSignUp(SignUpInteractable&, const Session& session, const std::string& inviteCode) override {
    reports.push_back({"signUp", session, inviteCode});
  }
  void didRequestClose(SignUpInteractable&) override { reports.push_back({"closeSignUp", std::nullopt, ""}); }
  std::vector<Report> reports;
};

class SignInFormsTest : public HouseholdTest {
 protected:
  void TearDown() override {
    if (router) unmount(*router);
    settle();
  }

  // With no service given, a real AuthService over the fixture's unauthenticated api is used, so
  // requests reach the scripted transport. Each mount replaces dependency and router, so a test
  // that mounts twice has to unmount the first router itself.
  void mountLogin(std::shared_ptr<AuthServiceInterface> auth = nullptr) {
    makeDependency(std::move(auth));
    router = LoginBuilder(dependency).build(listener);
    mount(*router);
  }
  void mountSignUp(std::shared_ptr<AuthServiceInterface> auth = nullptr) {
    makeDependency(std::move(auth));
    router = SignUpBuilder(dependency).build(listener);
    mount(*router);
  }
  // Must follow a mount, since last() is null before the form has been created.
  FakeLoginView& loginView() { return *dependency->login->last(); }
  FakeSignUpView& signUpView() { return *dependency->signUp->last(); }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<RecordingFormListener> listener = std::make_shared<RecordingFormListener>();
  std::shared_ptr<FormDependency> dependency;
  std::shared_ptr<ViewableRouting> router;

 private:
  void makeDependency(std::shared_ptr<AuthServiceInterface> auth) {
    if (!auth) auth = std::make_shared<AuthService>(api.unauthenticated());
    dependency = std::make_shared<FormDependency>(std::move(auth), log);
  }
};

TEST_F(SignInFormsTest, LoginSendsTheTrimmedAddressAndTheUntouchedPasswordAndReportsTheSession) {
  mountLogin();
  EXPECT_TRUE(loginView().renders.empty()) << "nothing is rendered before the first request";
  // The answer is queued before the submit, so the request finds it waiting.
  transport().respond(200, loginAnswer("u-1", "ana@example.com", "access-1", "refresh-1"));

  // The address has leading spaces and a trailing tab; the password has spaces inside it and
  // around it.
  loginView().submit("  ana@example.com\t", "  pass word ");

  EXPECT_EQ(sentBody(transport()), nlohmann::json({{"email", "ana@example.com"}, {"password", "  pass word "}}));
  // Two renders: loading on, then loading off. The success path draws no error.
  EXPECT_EQ(loginView().renders.all(),
            (std::vector<LoginViewModel>{LoginViewModel("", "", true), LoginViewModel("", "", false)}));
  ASSERT_EQ(listener->reports.size(), 1u);
  EXPECT_EQ(listener->reports[0].kind, "login");
  EXPECT_EQ(listener->reports[0].session, kSession);
}

TEST_F(SignInFormsTest, AnEmptyLoginFormStillAsksTheService) {
  mountLogin();
  // A 422 is queued only so the request gets an answer; the test checks just the body, with both
  // fields sent empty.
  transport().respond(422);
  loginView().submit("", "");
  EXPECT_EQ(sentBody(transport()), nlohmann::json({{"email", ""}, {"password", ""}}));
}

// script sets up the transport's answer before the submit; loginText and signUpText are the error
// each form should show for it.
struct FailureCase {
  const char* name;
  std::function<void(ScriptedTransport&)> script;
  std::string loginText;
  std::string signUpText;
};

// Lets gtest print a case by its name alone in its reports.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FormFailureTest : public SignInFormsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FormFailureTest, LoginRendersLoadingThenClearsItThenShowsTheText) {
  mountLogin();
  GetParam().script(transport());
  loginView().submit("ana@example.com", "secret");
  // Three renders: loading on, loading off with no error, then the error text. The typed fields
  // are never echoed back into the model.
  EXPECT_EQ(loginView().renders.all(),
            (std::vector<LoginViewModel>{LoginViewModel("", "", true), LoginViewModel("", "", false),
                                         LoginViewModel("", "", false, GetParam().loginText)}));
  EXPECT_TRUE(listener->reports.empty());
}

TEST_P(FormFailureTest, SignUpRendersLoadingThenClearsItThenShowsTheText) {
  mountSignUp();
  GetParam().script(transport());
  // The password has eight characters and the code is left empty.
  signUpView().submit("Ana", "ana@example.com", "secret12", "");
  EXPECT_EQ(signUpView().renders.all(),
            (std::vector<SignUpViewModel>{SignUpViewModel("", "", "", "", true), SignUpViewModel("", "", "", "", false),
                                          SignUpViewModel("", "", "", "", false, GetParam().signUpText)}));
  EXPECT_TRUE(listener->reports.empty());
}

// The two forms map statuses differently. A 401 is a known refusal for login but falls to the
// generic sign-up text, and a 409 is the reverse. A 400 shares the 422 text only for sign-up. A
// 503 is generic for both and puts the status in the text. When the transport fails, both forms
// show the error's own message.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FormFailureTest,
    ::testing::Values(FailureCase{"Refused", [](ScriptedTransport& t) { t.respond(401); }, "Invalid email or password.",
                                  "Sign up failed (401). Please try again."},
                      FailureCase{"Conflict", [](ScriptedTransport& t) { t.respond(409); },
                                  "Sign in failed (409). Please try again.",
                                  "An account with that email already exists."},
                      FailureCase{"Unprocessable", [](ScriptedTransport& t) { t.respond(422); },
                                  "Please enter a valid email and password.",
                                  "Enter a valid email and a password of at least 8 characters."},
                      FailureCase{"BadRequest", [](ScriptedTransport& t) { t.respond(400); },
                                  "Sign in failed (400). Please try again.",
                                  "Enter a valid email and a password of at least 8 characters."},
                      FailureCase{"ServerError", [](ScriptedTransport& t) { t.respond(503); },
                                  "Sign in failed (503). Please try again.", "Sign up failed (503). Please try again."},
                      FailureCase{"Unreachable", [](ScriptedTransport& t) { t.failTransport(); },
                                  HttpError::unreachable().what(), HttpError::unreachable().what()}),
    CaseName());

TEST_F(SignInFormsTest, AFailureWithoutAMessageShowsTheFormsOwnText) {
  // The service fails with an empty message, so each form falls back to its own text.
  mountLogin(std::make_shared<SilentFailureAuth>());
  loginView().submit("ana@example.com", "secret");
  EXPECT_EQ(loginView().renders.last().errorMessage, "Login failed. Please try again.");
  // Unmounted by hand because mountSignUp replaces router, and TearDown would then unmount only
  // the second one.
  unmount(*router);

  mountSignUp(std::make_shared<SilentFailureAuth>());
  signUpView().submit("Ana", "ana@example.com", "secret12", "");
  EXPECT_EQ(signUpView().renders.last().errorMessage, "Sign up failed. Please try again.");
}

TEST_F(SignInFormsTest, ANewLoginClearsTheOldErrorWhileItRuns) {
  mountLogin();
  // Both answers are queued up front: the first submit gets 401 and the second gets 200.
  transport().respond(401);
  transport().respond(200, loginAnswer("u-1", "ana@example.com", "access-1", "refresh-1"));
  loginView().submit("ana@example.com", "wrong");
  // Clearing drops the first run's renders, so front() is the first draw of the second run:
  // loading, with the earlier error gone.
  loginView().renders.clear();
  loginView().submit("ana@example.com", "right");
  EXPECT_EQ(loginView().renders.all().front(), LoginViewModel("", "", true));
  EXPECT_EQ(listener->reports.size(), 1u);
}

TEST_F(SignInFormsTest, ASecondSubmitWhileOneRunsIsIgnored) {
  mountLogin();
  // hold keeps the first request open, so the second submit arrives while it runs. With no answer
  // yet, the loading draw is the only render.
  auto held = transport().hold();
  loginView().submit("ana@example.com", "secret");
  loginView().submit("ana@example.com", "secret");
  EXPECT_EQ(transport().requestCount(), 1u);
  EXPECT_EQ(loginView().renders.count(), 1u);

  // Resolving and settling ends the first request, which yields one report.
  held->resolve({200, {}, loginAnswer("u-1", "ana@example.com", "access-1", "refresh-1")});
  settle();
  EXPECT_EQ(listener->reports.size(), 1u) << "one double click makes one session";

  // Once the first request has ended, a new submit with a queued 401 goes out, raising the count
  // from 1 to 2.
  transport().respond(401);
  loginView().submit("ana@example.com", "secret");
  EXPECT_EQ(transport().requestCount(), 2u) << "a submit after the first has ended goes out";
}

TEST_F(SignInFormsTest, ASecondSignUpWhileOneRunsIsIgnored) {
  mountSignUp();
  auto held = transport().hold();
  signUpView().submit("Ana", "ana@example.com", "secret12", "");
  signUpView().submit("Ana", "ana@example.com", "secret12", "");
  EXPECT_EQ(transport().requestCount(), 1u);
  held->resolve({201, {}, signUpAnswer("u-1", "ana@example.com", "access-1", "refresh-1")});
  settle();
  EXPECT_EQ(listener->reports.size(), 1u);
}

TEST_F(SignInFormsTest, DetachingWhileARequestRunsLeavesNoCallback) {
  // Runs the same detach for both forms; router is reset so TearDown has nothing left to unmount.
  for (bool signUp : {false, true}) {
    SCOPED_TRACE(signUp ? "sign-up" : "login");
    signUp ? mountSignUp() : mountLogin();
    auto held = transport().hold();
    signUp ? signUpView().submit("Ana", "ana@example.com", "secret12", "") : loginView().submit("a@b.c", "pw");
    unmount(*router);
    router.reset();
    settle();
    // The detach cancels the held request. Resolving it afterwards, even with a login-shaped
    // answer on the sign-up pass, must reach neither the listener nor the view.
    EXPECT_TRUE(held->wasCancelled());
    held->resolve({200, {}, loginAnswer("u-1", "ana@example.com", "access-1", "refresh-1")});
    settle();
    EXPECT_TRUE(listener->reports.empty());
    std::size_t renders = signUp ? signUpView().renders.count() : loginView().renders.count();
    EXPECT_EQ(renders, 1u) << "only the loading state was drawn";
  }
}

TEST_F(SignInFormsTest, BackAsksToCloseOnceWhateverTheLoadingState) {
  mountLogin();
  auto held = transport().hold();
  // The request is held, so the form is still loading when back is tapped, and the close is
  // reported at once.
  loginView().submit("ana@example.com", "secret");
  loginView().tapBack();
  ASSERT_EQ(listener->reports.size(), 1u);
  EXPECT_EQ(listener->reports[0].kind, "closeLogin");
  // Unmounted by hand before the next mount replaces router.
  unmount(*router);

  mountSignUp();
  signUpView().tapBack();
  ASSERT_EQ(listener->reports.size(), 2u);
  EXPECT_EQ(listener->reports[1].kind, "closeSignUp");
}

TEST_F(SignInFormsTest, SignUpTrimsNameAddressAndCodeButNotThePasswordAndReportsTheCode) {
  mountSignUp();
  transport().respond(201, signUpAnswer("u-1", "ana@example.com", "access-1", "refresh-1"));

  // Every field has spaces around it, and only the password keeps them.
  signUpView().submit(" Ana ", " ana@example.com ", "  secret12  ", "  JOIN-42 ");

  EXPECT_EQ(sentBody(transport()),
            nlohmann::json({{"name", "Ana"}, {"email", "ana@example.com"}, {"password", "  secret12  "}}))
      << "the code is not sent with the sign-up";
  ASSERT_EQ(listener->reports.size(), 1u);
  EXPECT_EQ(listener->reports[0].session, kSession);
  // The code is reported trimmed, even though the sign-up body leaves it out.
  EXPECT_EQ(listener->reports[0].inviteCode, "JOIN-42");
}

TEST_F(SignInFormsTest, AnEmptyOrBlankCodeIsReportedAsTheEmptyText) {
  // An empty code and a whitespace-only code both come out as the empty text. Each pass unmounts
  // its own router before the next mount.
  for (const char* code : {"", "   "}) {
    mountSignUp();
    transport().respond(200, signUpAnswer("u-1", "ana@example.com", "access-1", "refresh-1"));
    signUpView().submit("Ana", "ana@example.com", "secret12", code);
    ASSERT_FALSE(listener->reports.empty());
    EXPECT_EQ(listener->reports.back().inviteCode, "");
    unmount(*router);
  }
}

// toString puts a fixed marker in place of the password and prints an unset error as null; the
// other fields appear as given.
TEST(SignInFormTextTest, TextFormsRedactThePassword) {
  EXPECT_EQ(LoginViewModel("ana@example.com", "hunter2", true).toString(),
            "LoginViewModel(email=ana@example.com, password=<redacted>, isLoading=true, errorMessage=null)");
  EXPECT_EQ(SignUpViewModel("Ana", "ana@example.com", "hunter2", "JOIN", false, "No.").toString(),
            "SignUpViewModel(name=Ana, email=ana@example.com, password=<redacted>, inviteCode=JOIN, "
            "isLoading=false, errorMessage=No.)");
}

}  // namespace
}  // namespace pelmora::testing
