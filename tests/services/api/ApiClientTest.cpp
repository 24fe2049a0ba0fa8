#include "services/api/HttpAuthenticatedApiClient.h"

#include "services/api/HttpUnauthenticatedApiClient.h"
#include "services/api/ServiceError.h"
#include "services/session/SessionExpiryService.h"
#include "services/session/SessionManager.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"
#include "tests/support/RecordingStores.h"
#include "tests/support/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using testing::runMain;
using testing::ScriptedTransport;

constexpr const char* kBaseUrl = "https://api.pelmora.test/api/v1";

TEST(ApiClientTest, UrlIsTheBaseFollowedDirectlyByThePath) {
  auto transport = std::make_shared<ScriptedTransport>();
  testing::RecordingStores stores;
  HttpUnauthenticatedApiClient plain(transport, "https://api.pelmora.test/api/v1/");
  HttpAuthenticatedApiClient bearer(transport, "https://api.pelmora.test/api/v1/",
                                    std::make_shared<SessionManager>(stores.keyValue, stores.secure),
                                    std::make_shared<SessionExpiryService>());
  EXPECT_EQ(plain.url("/groceries"), "https://api.pelmora.test/api/v1//groceries");
  EXPECT_EQ(bearer.url("/groceries"), "https://api.pelmora.test/api/v1//groceries");
  EXPECT_EQ(&plain.http(), transport.get());
}

TEST(ApiClientTest, FailureMapsStatusesToTexts) {
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {401, "Couldn't load your list", "Your session expired. Please sign in again."},
      {422, "Couldn't add the item", "Please check the details and try again."},
      {403, "Couldn't delete the item", "Couldn't delete the item (403)."},
      {500, "Couldn't load your list", "Couldn't load your list (500)."},
  };
  for (const auto& [status, fallback, text] : cases) EXPECT_STREQ(failure(status, fallback).what(), text.c_str());
}

// Every refusal the service explained is told in its words (tokens redacted), whatever its status;
// one it did not explain keeps the status rule, and so does a 401, the session's end. Only an
// explained 404 says that the record is gone.
TEST(ApiClientTest, ARefusalWithAReasonIsToldInTheServiceWords) {
  testing::ScriptedApiClient api;
  api.setTokens({"tok-123"});
  const std::string full = "A household can keep at most 1000 items on its list. Remove one you no longer need.";
  struct Case {
    int status;
    std::string body;
    std::string text;
    bool gone = false;
  };
  const std::vector<Case> cases = {
      {422, R"({"error":")" + full + R"("})", full},
      {429, R"({"error":"Too many tries. Wait a minute."})", "Too many tries. Wait a minute."},
      {507, R"({"error":"The household's store is full."})", "The household's store is full."},
      {404, R"({"error":"That item is no longer on the list."})", "That item is no longer on the list.", true},
      {403, R"({"error":"Only the owner can do that."})", "Only the owner can do that."},
      {500, R"({"error":"Something went wrong on the server."})", "Something went wrong on the server."},
      {422, R"({"error":"bad tok-123 here"})", "bad <redacted> here"},
      {422, R"({"error":"  "})", "Please check the details and try again."},
      {422, R"({"message":"elsewhere"})", "Please check the details and try again."},
      {422, "not json", "Please check the details and try again."},
      {429, "", "Couldn't add the item (429)."},
      {404, "<html>Not Found</html>", "Couldn't add the item (404)."},
      {401, R"({"error":"who are you"})", "Your session expired. Please sign in again."},
  };
  for (const Case& c : cases) {
    ServiceError error = failure(api, HttpResponse(c.status, {}, c.body), "Couldn't add the item");
    EXPECT_STREQ(error.what(), c.text.c_str()) << c.status << " " << c.body;
    EXPECT_EQ(error.gone(), c.gone) << c.status << " " << c.body;
    EXPECT_EQ(goneReason(std::make_exception_ptr(error)), c.gone ? std::optional(c.text) : std::nullopt);
  }
  EXPECT_EQ(goneReason(std::make_exception_ptr(std::runtime_error("That item is gone."))), std::nullopt);
}

TEST(ApiClientTest, TheApiHostIsTheBareHostOfTheBaseUrl) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://api.pelmora.test/api/v1", "api.pelmora.test"},
      {"http://127.0.0.1:8080/api", "127.0.0.1"},
      {"https://someone:fake-pw@api.pelmora.test:443/x", "api.pelmora.test"},
      {"https://api.pelmora.test?next=/x", "api.pelmora.test"},
      {"https://api.pelmora.test#top", "api.pelmora.test"},
      {"http://[::1]:8080/api", "[::1]"},
      {"api.pelmora.test/api", ""},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(urlHost(url), host) << url;
}

class BearerHeaderTest : public ::testing::Test {
 protected:
  HttpResponse get(const std::string& url) { return runMain(client.http().send(HttpRequest(HttpMethod::Get, url))); }

  testing::RecordingStores stores;
  std::shared_ptr<SessionManager> sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  std::shared_ptr<SessionExpiryService> expiry = std::make_shared<SessionExpiryService>();
  std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
  HttpAuthenticatedApiClient client{transport, kBaseUrl, sessions, expiry};
};

TEST_F(BearerHeaderTest, OnlyRequestsToTheExactApiHostCarryTheToken) {
  sessions->setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  const std::vector<std::pair<std::string, bool>> cases = {
      {client.url("/groceries"), true},
      {"https://api.pelmora.test:8443/other", true},
      {"https://api.pelmora.test.evil.example/groceries", false},
      {"https://evil.example/?u=https://api.pelmora.test/", false},
      {"https://api.pelmora.test@evil.example/groceries", false},
      {"https://API.pelmora.test/groceries", false},
      {"http://pelmora.test/groceries", false},
  };
  for (const auto& [url, carries] : cases) {
    // A 401 from elsewhere is final too: no renewal, no token sent after a challenge.
    transport->respond(carries ? 200 : 401);
    EXPECT_EQ(get(url).status, carries ? 200 : 401) << url;
    auto sent = transport->requests().back();
    EXPECT_EQ(sent.headers.contains("Authorization"), carries) << url;
    if (carries) {
      EXPECT_EQ(sent.headers.get("Authorization"), "Bearer fake-access-1");
    }
  }
  EXPECT_EQ(transport->requestCount(), cases.size());
}

TEST_F(BearerHeaderTest, WithoutASessionTheRequestGoesOutBareAndStatusesAreResponses) {
  transport->respond(404, "missing").respond(500);
  EXPECT_EQ(get(client.url("/groceries")).status, 404);
  EXPECT_EQ(get(client.url("/groceries")).status, 500);
  for (const auto& sent : transport->requests()) EXPECT_FALSE(sent.headers.contains("Authorization"));
}

TEST_F(BearerHeaderTest, TheLoadedPairIsKeptUntilARenewalReplacesIt) {
  sessions->setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  transport->respond(200).respond(200);
  (void)get(client.url("/a"));
  sessions->updateTokens("fake-access-other", "fake-refresh-other");
  (void)get(client.url("/b"));
  EXPECT_EQ(transport->request(1).headers.get("Authorization"), "Bearer fake-access-1");
}

TEST(UnauthenticatedApiClientTest, SendsRequestsAsTheyAre) {
  auto transport = std::make_shared<ScriptedTransport>();
  HttpUnauthenticatedApiClient client(transport, kBaseUrl);
  transport->respond(401);
  auto response = runMain(client.http().send(HttpRequest(HttpMethod::Post, client.url("/auth/login"), {}, "{}")));
  EXPECT_EQ(response.status, 401);
  EXPECT_EQ(transport->request(0), HttpRequest(HttpMethod::Post, client.url("/auth/login"), {}, "{}"));
}

}  // namespace
}  // namespace pelmora
