#include "services/api/HttpAuthenticatedApiClient.h"

#include "services/auth/AuthService.h"
#include "services/api/BuildHttpClient.h"
#include "services/api/HttpUnauthenticatedApiClient.h"
#include "services/session/SessionExpiryService.h"
#include "services/session/SessionManager.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RecordingStores.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelmora {
namespace {

using testing::LoopbackResponse;
using testing::LoopbackServer;
using testing::RecordedRequest;
using testing::runMain;

// Through real libcurl to a server on the loopback address.
class ApiClientLoopbackTest : public ::testing::Test {
 protected:
  std::string baseUrl() const { return server.baseUrl() + "/api/v1"; }

  // Declared first, so the client and its connections go before the server stops.
  LoopbackServer server;
  std::shared_ptr<HttpClient> http = buildHttpClient();
};

TEST_F(ApiClientLoopbackTest, RenewsOnAChallengeAndRepeatsWithTheNewToken) {
  server.on("GET", "/api/v1/groceries", [](const RecordedRequest& request) {
    if (request.headers.get("Authorization") == "Bearer fake-access-2") return LoopbackResponse{200, {}, "[]"};
    return LoopbackResponse{401, {{"WWW-Authenticate", R"(Bearer realm="api", error="invalid_token")"}}, ""};
  });
  server.on("POST", "/api/v1/auth/refresh", [](const RecordedRequest& request) {
    if (request.headers.contains("Authorization") || request.body != R"({"refreshToken":"fake-refresh-1"})") {
      return LoopbackResponse{400, {}, ""};
    }
    return LoopbackResponse{200,
                            {{"Content-Type", "application/json"}},
                            R"({"accessToken":"fake-access-2","refreshToken":"fake-refresh-2"})"};
  });
  testing::RecordingStores stores;
  auto sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  sessions->setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  auto expiry = std::make_shared<SessionExpiryService>();
  HttpAuthenticatedApiClient client(http, baseUrl(), sessions, expiry);

  auto response = runMain(client.http().send(HttpRequest(HttpMethod::Get, client.url("/groceries"))));

  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "[]");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].headers.get("Authorization"), "Bearer fake-access-1");
  EXPECT_EQ(requests[1].headers.get("Content-Type"), "application/json");
  EXPECT_EQ(sessions->currentSession()->accessToken, "fake-access-2");
  EXPECT_EQ(stores.secure->peek("ribs.session.refreshToken"), "fake-refresh-2");
}

TEST_F(ApiClientLoopbackTest, SignsInAndShowsTheRefusalText) {
  int calls = 0;
  server.on("POST", "/api/v1/auth/login", [&calls](const RecordedRequest&) {
    if (++calls == 1) {
      return LoopbackResponse{
          200,
          {{"Content-Type", "application/json"}},
          R"({"user":{"userId":"u-1","email":"ann@example.test"},"accessToken":"fake-access-1","refreshToken":"fake-refresh-1"})"};
    }
    return LoopbackResponse{429, {}, R"({"error":"Too many sign-in attempts. Wait a moment, then try again."})"};
  });
  AuthService auth(std::make_shared<HttpUnauthenticatedApiClient>(http, baseUrl()));

  auto session = runMain(auth.login(" ann@example.test ", "fake-pass").first());
  EXPECT_EQ(session, Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  auto sent = server.requests().at(0);
  EXPECT_EQ(sent.body, R"({"email":"ann@example.test","password":"fake-pass"})");
  EXPECT_EQ(sent.headers.get("Content-Type"), "application/json");
  EXPECT_EQ(sent.headers.get("Accept"), "application/json");
  EXPECT_FALSE(sent.headers.contains("Authorization"));

  try {
    (void)runMain(auth.login("ann@example.test", "fake-wrong").first());
    ADD_FAILURE() << "the sign-in did not fail";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Too many sign-in attempts. Wait a moment, then try again.");
  }
}

}  // namespace
}  // namespace pelmora
