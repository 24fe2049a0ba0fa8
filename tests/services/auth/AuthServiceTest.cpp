/*
 * Exercises AuthService against a FakeApiClient whose transport replays queued status and body
 * answers and records each request it receives. Each test queues answers and runs a login, signup
 * or logout stream with runMain. It then checks either the yielded Session or the failure text,
 * along with the recorded method, URL, headers and JSON body. Other tests call the whitespace
 * helpers directly, show that streams send nothing until collected and that transport errors
 * surface as HttpError, and check that the text forms of the auth and token records hide secrets.
 */
#include "services/auth/AuthService.h"

#include "platform/http/HttpError.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonText.h"
#include "services/auth/AuthDtos.h"
#include "services/api/ServiceError.h"
#include "services/session/TokenDtos.h"
#include "services/values/UnicodeWhitespace.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::failureOf;
using testing::FakeApiClient;
using testing::runMain;

// Gathers every value a flow yields, so a test can assert that a one-shot stream yields exactly
// one. The vector is held by shared_ptr and captured by value, so the callback and this coroutine
// share one storage that stays alive while either holds it.
template <class T>
Task<std::vector<T>> collectAll(Flow<T> flow) {
  auto values = std::make_shared<std::vector<T>>();
  auto collection = flow.collect([values](T value) { values->push_back(std::move(value)); });
  // Awaiting the collection runs the flow to its end; only then is the vector complete and safe to
  // return.
  co_await std::move(collection);
  co_return *values;
}

// The message a one-shot stream fails with; a stream that yields fails the test.
constexpr const char* kLoginAnswer =
    R"({"user":{"userId":"u-7","email":"Ann@Example.test","plan":"free"},"accessToken":"fake-access-1","refreshToken":"fake-refresh-1","expiresIn":900})";
// Unlike the login answer, this one is flat: userId and email sit at the top level, and there is
// no expiresIn.
constexpr const char* kSignUpAnswer =
    R"({"userId":"u-8","email":"bo@example.test","accessToken":"fake-access-2","refreshToken":"fake-refresh-2"})";

// Answers queued on api.transport() are consumed in the order requests are sent, and requests
// accumulate across a test, so request(n) is the n-th call made through this fixture.
class AuthServiceTest : public ::testing::Test {
 protected:
  FakeApiClient api;
  AuthService service{api};
};

TEST_F(AuthServiceTest, LoginPostsTheTrimmedEmailAndYieldsTheSessionTheServiceReturns) {
  api.transport().respond(200, kLoginAnswer);

  auto sessions = runMain(collectAll(service.login("  ann@example.test\n", " fake pass ")));

  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0], Session("Ann@Example.test", "fake-access-1", "fake-refresh-1", "u-7"));
  auto sent = api.transport().request(0);
  EXPECT_EQ(sent.method, HttpMethod::Post);
  EXPECT_EQ(sent.url, api.baseUrl() + "/auth/login");
  // Only the email is trimmed; the password keeps its leading and trailing spaces.
  EXPECT_EQ(sent.body, R"({"email":"ann@example.test","password":" fake pass "})");
  EXPECT_FALSE(sent.headers.contains("Authorization"));
}

// Each status gets a fresh client and service, so request(0) is always this round's signup.
TEST_F(AuthServiceTest, SignUpWritesNameFirstAndAcceptsBoth201And200) {
  for (int status : {201, 200}) {
    FakeApiClient fresh;
    AuthService signUp(fresh);
    fresh.transport().respond(status, kSignUpAnswer);

    auto sessions = runMain(collectAll(signUp.signup("\tbo@example.test ", "  fake-pass", " Bo  Lind ")));

    ASSERT_EQ(sessions.size(), 1u) << status;
    EXPECT_EQ(sessions[0], Session("bo@example.test", "fake-access-2", "fake-refresh-2", "u-8"));
    auto sent = fresh.transport().request(0);
    EXPECT_EQ(sent.url, fresh.baseUrl() + "/auth/signup");
    // Only the ends of the name are trimmed: the double space inside "Bo  Lind" survives. Keys go
    // name, email, password, even though signup takes email, password, name.
    EXPECT_EQ(sent.body, R"({"name":"Bo  Lind","email":"bo@example.test","password":"  fake-pass"})");
  }
}

TEST_F(AuthServiceTest, TrimsUnicodeWhiteSpaceAroundEmailAndNameButNeverThePassword) {
  struct Case {
    std::string typed;
    std::string sent;
  };
  // Each case is an email/name as typed and its trimmed form. NBSP, ideographic space, em space,
  // line separator and ASCII controls are stripped at the ends. An NBSP inside the text stays, and
  // text that is all whitespace becomes "".
  const std::vector<Case> cases = {
      {"\u00A0ann@example.test\u00A0", "ann@example.test"},
      {"\u3000ann@example.test\u3000\u2003", "ann@example.test"},
      {" \t\r\n ann@example.test \u2028", "ann@example.test"},
      {"ann smith\u00A0x", "ann smith\u00A0x"},
      {"\u00A0\u3000 ", ""},
  };
  for (const auto& c : cases) {
    FakeApiClient fresh;
    AuthService auth(fresh);
    // The first answer serves the login and the second the signup, so request(0) and request(1)
    // are those two bodies.
    fresh.transport().respond(200, kLoginAnswer).respond(201, kSignUpAnswer);
    (void)runMain(auth.login(c.typed, "\u00A0fake\u3000").first());
    (void)runMain(auth.signup(c.typed, "\u00A0fake\u3000", c.typed).first());
    // Expected bodies are built with writeJson from the DTOs, so the encoding of the non-ASCII
    // password need not be spelled out; the password is sent untrimmed.
    EXPECT_EQ(fresh.transport().request(0).body, writeJson(LoginRequestDto(c.sent, "\u00A0fake\u3000")));
    // The typed text serves as both email and name, so its trimmed form appears twice; the DTO's
    // argument order is name, email, password.
    EXPECT_EQ(fresh.transport().request(1).body, writeJson(SignUpRequestDto(c.sent, c.sent, "\u00A0fake\u3000")));
  }
}

// Only bytes that decode as valid UTF-8 whitespace are stripped. In the second case the leading
// ASCII space goes, but the dangling lead byte at the end stays as text.
TEST(AuthTrimTest, BrokenOrOverlongUtf8IsTextNotWhiteSpace) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\xC0\xA0x\xC0\xA0", "\xC0\xA0x\xC0\xA0"},      // an overlong space
      {" x\xC2", "x\xC2"},                             // cut off after the lead byte
      {"\xE3\x80 x \xE3\x80", "\xE3\x80 x \xE3\x80"},  // an ideographic space cut short
      {"\x80\xA0", "\x80\xA0"},                        // continuation bytes alone
      {"", ""},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(trimWhitespace(text), trimmed);
  EXPECT_TRUE(isBlank(" \u3000\t"));
  // A lone lead byte is broken text, not whitespace, so the string is not blank.
  EXPECT_FALSE(isBlank("\xC2"));
}

// Login accepts only 200; 201 falls to the generic text along with every status except 401 and
// 422.
TEST_F(AuthServiceTest, LoginFailuresCarryTheirOwnTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {401, "Invalid email or password."},
      {422, "Please enter a valid email and password."},
      {201, "Sign in failed (201). Please try again."},
      {409, "Sign in failed (409). Please try again."},
      {400, "Sign in failed (400). Please try again."},
      {500, "Sign in failed (500). Please try again."},
  };
  for (const auto& [status, text] : cases) {
    // The body is a valid answer, so the status alone decides the failure.
    api.transport().respond(status, kLoginAnswer);
    EXPECT_EQ(failureOf(service.login("ann@example.test", "fake-pass")), text) << status;
  }
}

// Signup accepts 200 and 201. 409 has its own text, 400 and 422 share one, and everything else,
// including 204 and 401, gets the generic text with the status.
TEST_F(AuthServiceTest, SignUpFailuresCarryTheirOwnTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {409, "An account with that email already exists."},
      {422, "Enter a valid email and a password of at least 8 characters."},
      {400, "Enter a valid email and a password of at least 8 characters."},
      {401, "Sign up failed (401). Please try again."},
      {204, "Sign up failed (204). Please try again."},
      {503, "Sign up failed (503). Please try again."},
  };
  for (const auto& [status, text] : cases) {
    api.transport().respond(status, kSignUpAnswer);
    EXPECT_EQ(failureOf(service.signup("bo@example.test", "fake-pass", "Bo")), text) << status;
  }
}

// The service explains the refusals the status cannot (a sign-in limit, a name too long): its words
// are shown, and the texts above stand in only when it gave none.
TEST_F(AuthServiceTest, ARefusalTheServiceExplainedIsToldInItsWords) {
  struct Case {
    bool signUp;
    int status;
    std::string body;
    std::string text;
  };
  const std::string tooMany = "Too many sign-in attempts. Wait a moment, then try again.";
  const std::string longName = "The name can be at most 100 characters.";
  // 429 has no text of its own, so only the service's words set it apart. An error that is only
  // whitespace falls back to the generic text, and a null error on a 400 signup falls back to the
  // 400 text.
  const std::vector<Case> cases = {
      {false, 429, R"({"error":")" + tooMany + R"("})", tooMany},
      {false, 422, R"({"error":"Enter your email and password."})", "Enter your email and password."},
      {false, 429, R"({"error":"  "})", "Sign in failed (429). Please try again."},
      {true, 422, R"({"error":")" + longName + R"("})", longName},
      {true, 429, R"({"error":"Too many new accounts from this address. Wait a minute, then try again."})",
       "Too many new accounts from this address. Wait a minute, then try again."},
      {true, 400, R"({"error":null})", "Enter a valid email and a password of at least 8 characters."},
      // Words that quote the password the request carried are not shown.
      {false, 500, R"({"error":"Refused: fake-pass"})", "Sign in failed (500). Please try again."},
  };
  for (const Case& c : cases) {
    api.transport().respond(c.status, c.body);
    // The name is 101 characters, matching the scripted refusal about a 100-character limit; the
    // reply is scripted, so its length does not drive the outcome.
    std::string shown = c.signUp ? failureOf(service.signup("bo@example.test", "fake-pass", std::string(101, 'x')))
                                 : failureOf(service.login("ann@example.test", "fake-pass"));
    EXPECT_EQ(shown, c.text) << c.status << " " << c.body;
  }
}

// Each body lacks a required field, holds a null token, has a number where text is expected, or is
// not JSON at all. All of them fail with the reader's fixed message rather than any text from the
// body.
TEST_F(AuthServiceTest, AnUnreadableAnswerFailsWithTheNeutralReaderTextAndNoSession) {
  const std::vector<std::string> bodies = {
      R"({"user":{"email":"ann@example.test"},"accessToken":"fake-access-1","refreshToken":"fake-refresh-1"})",
      R"({"user":{"userId":"u-7","email":"ann@example.test"},"accessToken":null,"refreshToken":"fake-refresh-1"})",
      R"({"user":{"userId":7,"email":"ann@example.test"},"accessToken":"fake-access-1","refreshToken":"x"})",
      "<html>fake-access-1 proxy error</html>",
  };
  for (const auto& body : bodies) {
    api.transport().respond(200, body);
    EXPECT_EQ(failureOf(service.login("ann@example.test", "fake-pass")), JsonError::kMessage) << body;
  }
  // A 201 signup answer without refreshToken is just as unreadable.
  api.transport().respond(201, R"({"userId":"u-8","email":"bo@example.test","accessToken":"fake-access-2"})");
  EXPECT_EQ(failureOf(service.signup("bo@example.test", "fake-pass", "Bo")), JsonError::kMessage);
}

TEST_F(AuthServiceTest, StreamsAreColdAndEachCollectionSendsOneRequest) {
  auto login = service.login("ann@example.test", "fake-pass");
  // This logout flow is never collected; the final count of 2 shows it sent nothing.
  auto logout = service.logout("fake-access-1", "fake-refresh-1");
  EXPECT_EQ(api.transport().requestCount(), 0u);

  // One answer per collection: the same flow sends a new request each time first() runs.
  api.transport().respond(200, kLoginAnswer).respond(200, kLoginAnswer);
  (void)runMain(login.first());
  (void)runMain(login.first());
  EXPECT_EQ(api.transport().requestCount(), 2u);
}

TEST_F(AuthServiceTest, LogoutSendsTheBearerHeaderItselfAndCompletesWhateverTheStatus) {
  // Every status, even with a body that is not JSON, completes the logout with one value.
  for (int status : {200, 204, 401, 500}) {
    api.transport().respond(status, "not json");
    auto values = runMain(collectAll(service.logout("fake-access-9", " fake-refresh-9 ")));
    EXPECT_EQ(values.size(), 1u) << status;
  }
  // request(0) is the 200 round; its refresh token goes out untrimmed.
  auto sent = api.transport().request(0);
  EXPECT_EQ(sent.method, HttpMethod::Post);
  EXPECT_EQ(sent.url, api.baseUrl() + "/auth/logout");
  EXPECT_EQ(sent.headers.get("Authorization"), "Bearer fake-access-9");
  EXPECT_EQ(sent.body, R"({"refreshToken":" fake-refresh-9 "})");

  // The four loop rounds used indices 0 to 3, so this call is request(4). An empty access token
  // still produces the header "Bearer " with nothing after it.
  api.transport().respond(204);
  (void)runMain(service.logout("", "").first());
  EXPECT_EQ(api.transport().request(4).headers.get("Authorization"), "Bearer ");
}

TEST_F(AuthServiceTest, ATransportFailureReachesTheCollectorUnchanged) {
  // One transport failure is queued for each of the three calls below.
  api.transport().failTransport().failTransport().failTransport();
  EXPECT_THROW((void)runMain(service.login("ann@example.test", "fake-pass").first()), HttpError);
  EXPECT_THROW((void)runMain(service.signup("bo@example.test", "fake-pass", "Bo").first()), HttpError);
  EXPECT_THROW((void)runMain(service.logout("fake-access-1", "fake-refresh-1").first()), HttpError);
}

// Password and token fields print as <redacted>; an empty refreshToken prints as nothing.
TEST(AuthRecordsTest, TextFormsNeverShowPasswordsOrTokens) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {LoginRequestDto("ann@example.test", "fake-secret").toString(),
       "LoginRequestDto(email=ann@example.test, password=<redacted>)"},
      {SignUpRequestDto("Ann", "ann@example.test", "fake-secret").toString(),
       "SignUpRequestDto(name=Ann, email=ann@example.test, password=<redacted>)"},
      {LogoutRequestDto("fake-secret").toString(), "LogoutRequestDto(refreshToken=<redacted>)"},
      {LoginResponseDto(LoginUserDto("u-1", "ann@example.test"), "fake-secret", "").toString(),
       "LoginResponseDto(user=LoginUserDto(userId=u-1, email=ann@example.test), accessToken=<redacted>, "
       "refreshToken=)"},
      {SignUpResponseDto("u-1", "ann@example.test", "fake-secret", "fake-secret").toString(),
       "SignUpResponseDto(userId=u-1, email=ann@example.test, accessToken=<redacted>, refreshToken=<redacted>)"},
      {Session("ann@example.test", "fake-secret", "fake-secret", "u-1").toString(),
       "Session(email=ann@example.test, accessToken=<redacted>, refreshToken=<redacted>, userId=u-1)"},
      {TokenPairDto("fake-secret", "fake-secret").toString(),
       "TokenPairDto(accessToken=<redacted>, refreshToken=<redacted>)"},
      {RefreshRequestDto("fake-secret").toString(), "RefreshRequestDto(refreshToken=<redacted>)"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
  // The gtest printer must not reveal the access token either.
  EXPECT_EQ(::testing::PrintToString(Session("a@example.test", "fake-secret", "", "")).find("fake-secret"),
            std::string::npos);
}

}  // namespace
}  // namespace pelmora
