/*
 * Tests FamilyService against a scripted fake client, a real authenticated client and a loopback
 * server. A table of six operations checks each one's method, path and body, the statuses it
 * accepts, and the messages for 500, 401, 403 and 422. Other tests cover when a server's error
 * text replaces the status text, that session tokens quoted by a server are hidden, how a
 * household and an invite are read, and what a real server receives.
 */
#include "services/household/FamilyService.h"

#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpError.h"
#include "platform/json/JsonError.h"
#include "services/api/HttpAuthenticatedApiClient.h"
#include "services/api/ServiceError.h"
#include "services/session/SessionManager.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RecordingStores.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using testing::failureOf;
using testing::FakeApiClient;
using testing::LoopbackApi;
using testing::runMain;

// This household has two members, and u-1 is both the caller and the owner.
constexpr const char* kFamilyBody =
    R"({"id":"hh-1","name":"Home","myRole":"owner","plan":"free","members":[)"
    R"({"userId":"u-1","name":"Ana","role":"owner","isYou":true},{"userId":"u-2","name":"Ben","role":"member","isYou":false}]})";

// These overloads drop the result, so operations returning Family or FamilyInvite both fit
// Operation::call.
Task<void> discard(Task<Family> task) { (void)co_await std::move(task); }
Task<void> discard(Task<FamilyInvite> task) { (void)co_await std::move(task); }

// refusedWith500 is the message expected for a 500. The 422 case rewrites its status digits.
struct Operation {
  std::string name;
  std::function<Task<void>(FamilyService&)> call;
  HttpMethod method;
  std::string path;
  std::optional<std::string> body;
  std::vector<int> successes;
  std::string refusedWith500;
};

// Only rename and acceptInvite send a body. createInvite is the only one that also accepts 201.
std::vector<Operation> operations() {
  return {
      {"family",
       [](FamilyService& s) { return discard(s.family()); },
       HttpMethod::Get,
       "/household",
       std::nullopt,
       {200},
       "Couldn't load your household (500)."},
      {"rename",
       [](FamilyService& s) { return discard(s.rename(" New ")); },
       HttpMethod::Patch,
       "/household",
       R"({"name":" New "})",
       {200},
       "Couldn't rename the household (500)."},
      {"createInvite",
       [](FamilyService& s) { return discard(s.createInvite()); },
       HttpMethod::Post,
       "/household/invitations",
       std::nullopt,
       {201, 200},
       "Couldn't create an invite (500)."},
      {"acceptInvite",
       [](FamilyService& s) { return discard(s.acceptInvite("ABC123")); },
       HttpMethod::Post,
       "/household/invitations/accept",
       R"({"code":"ABC123"})",
       {200},
       "Couldn't join the household (500)."},
      {"leave",
       [](FamilyService& s) { return discard(s.leave()); },
       HttpMethod::Post,
       "/household/leave",
       std::nullopt,
       {200},
       "Couldn't leave the household (500)."},
      {"removeMember",
       [](FamilyService& s) { return discard(s.removeMember("u-2")); },
       HttpMethod::Delete,
       "/household/members/u-2",
       std::nullopt,
       {200},
       "Couldn't remove that member (500)."},
  };
}

TEST(FamilyServiceTest, EachOperationSendsItsRequestAndAcceptsOnlyItsStatuses) {
  for (const Operation& op : operations()) {
    SCOPED_TRACE(op.name);
    for (int status : op.successes) {
      FakeApiClient api;
      FamilyService service(api);
      // createInvite parses an invite, and the other operations parse a household, so each success
      // gets a body its operation can read.
      api.transport().respond(status,
                              op.name == "createInvite" ? R"({"code":"ABC123","expiresAt":"soon"})" : kFamilyBody);
      // failureOf gives "no failure" when the call completes.
      EXPECT_EQ(failureOf(op.call(service)), "no failure") << status;
      HttpRequest sent = api.transport().request(0);
      EXPECT_EQ(sent.method, op.method);
      EXPECT_EQ(sent.url, api.url(op.path));
      EXPECT_EQ(sent.body, op.body);
    }
    FakeApiClient api;
    FamilyService service(api);
    // The four queued answers are used one per call, in order. The 403 body is not JSON, so the
    // generic owner message is shown.
    api.transport().respond(500).respond(401).respond(403, "<html>").respond(422);
    EXPECT_EQ(failureOf(op.call(service)), op.refusedWith500);
    EXPECT_EQ(failureOf(op.call(service)), "Your session expired. Please sign in again.");
    EXPECT_EQ(failureOf(op.call(service)), "Only the owner can do that.");
    std::string with422 = op.refusedWith500;
    // The last five characters are "500).", so size minus 5 points at the '5'. Example: "…(500)."
    // becomes "…(422).".
    with422.replace(with422.size() - 5, 3, "422");
    EXPECT_EQ(failureOf(op.call(service)), with422);
  }
}

TEST(FamilyServiceTest, ANonBlankServerTextWinsOverTheStatusText) {
  struct Case {
    int status;
    std::string body;
    std::string message;
  };
  // A non-blank "error" string wins. null, "", whitespace including a no-break space, a number, or
  // an array all fall back to the status text. 201 is not a success for rename, so it is reported
  // like a refusal.
  std::vector<Case> cases = {
      {403, R"({"error":"Ask the owner."})", "Ask the owner."},
      {401, R"({"error":"Signed out elsewhere.","code":7})", "Signed out elsewhere."},
      {500, R"({"error":null})", "Couldn't rename the household (500)."},
      {500, R"({"error":""})", "Couldn't rename the household (500)."},
      {403, R"({"error":" \n\u00a0"})", "Only the owner can do that."},
      {500, R"({"error":42})", "Couldn't rename the household (500)."},
      {500, R"(["error"])", "Couldn't rename the household (500)."},
      {201, R"({"id":"hh-1"})", "Couldn't rename the household (201)."},
      {409, "", "Couldn't rename the household (409)."},
  };
  for (const Case& c : cases) {
    FakeApiClient api;
    FamilyService service(api);
    api.transport().respond(c.status, c.body);
    EXPECT_EQ(failureOf(service.rename("Home")), c.message) << c.body;
  }
}

// A server or proxy that echoes the request's headers must not put a token on screen: the session's
// tokens and the pair the client holds are hidden, whichever the server quotes.
TEST(FamilyServiceTest, ServerTextsNeverShowTheSessionsTokens) {
  // A real SessionManager holds the token pair, and the authenticated client reads it from there
  // for each request.
  testing::RecordingStores stores;
  auto sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  sessions->setSession(Session("ann@example.test", "fake-access-1", "fake-refresh-1", "u-1"));
  auto transport = std::make_shared<testing::ScriptedTransport>();
  auto api = std::make_shared<HttpAuthenticatedApiClient>(transport, "https://api.pelmora.test/api/v1", sessions,
                                                          std::make_shared<testing::CountingExpiry>());
  FamilyService service(api);
  // The refusal text quotes both tokens.
  transport->respond(403, R"x({"error":"Refused Authorization: Bearer fake-access-1 (refresh fake-refresh-1)"})x");

  // Each token is replaced by <redacted>, and the rest of the server's text is kept.
  EXPECT_EQ(failureOf(service.rename("Home")), "Refused Authorization: Bearer <redacted> (refresh <redacted>)");
}

TEST(FamilyServiceTest, ReadsTheHouseholdAndItsDerivedValues) {
  FakeApiClient api;
  FamilyService service(api);
  api.transport().respond(200, kFamilyBody);
  Family family = runMain(service.family());
  EXPECT_EQ(family, Family("hh-1", "Home", "owner", {{"u-1", "Ana", "owner", true}, {"u-2", "Ben", "member", false}}));
  EXPECT_TRUE(family.isOwner());
  EXPECT_EQ(family.memberCount(), 2);
  // isOwner needs exactly "owner": "Owner" and an empty role do not count.
  EXPECT_FALSE(Family("x", "n", "Owner", {}).isOwner());
  EXPECT_FALSE(Family("x", "n", "", {}).isOwner());
  EXPECT_EQ(Family("x", "n", "", {}).memberCount(), 0);

  // A household without members cannot be read.
  api.transport().respond(200, R"({"id":"hh-1","name":"Home","myRole":"owner"})");
  EXPECT_THROW(runMain(service.family()), JsonError);
  // An invite without expiresAt cannot be read.
  api.transport().respond(200, R"({"code":"ABC123"})");
  EXPECT_THROW(runMain(service.createInvite()), JsonError);
  // A transport failure surfaces as HttpError even for leave.
  api.transport().failTransport();
  EXPECT_THROW(runMain(service.leave()), HttpError);
}

TEST(FamilyServiceTest, TalksToARealServer) {
  testing::LoopbackServer server;
  // The base URL has no path prefix, so targets start at /household.
  auto api = std::make_shared<LoopbackApi>(server.baseUrl());
  FamilyService service(api);
  server.respond("POST", "/household/invitations",
                 {201, {}, R"({"code":"ABC123","expiresAt":"2099-01-01T00:00:00Z"})"});
  server.respond("PATCH", "/household", {403, {}, R"({"error":"Only owners may rename."})"});

  EXPECT_EQ(runMain(service.createInvite()), FamilyInvite("ABC123", "2099-01-01T00:00:00Z"));
  EXPECT_EQ(failureOf(service.rename("Home")), "Only owners may rename.");
  // DELETE is not scripted, so the server answers 404. The id's space and slash are encoded in the
  // target.
  EXPECT_EQ(failureOf(service.removeMember("u 2/x")), "Couldn't remove that member (404).");

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // createInvite posts no body, so no Content-Type is sent.
  EXPECT_FALSE(requests[0].headers.contains("Content-Type"));
  EXPECT_EQ(requests[1].body, R"({"name":"Home"})");
  EXPECT_EQ(requests[2].target, "/household/members/u%202%2Fx");
}

}  // namespace
}  // namespace pelmora
