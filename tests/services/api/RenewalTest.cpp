/*
 * Tests how HttpAuthenticatedApiClient recovers from a 401. It posts the held refresh token to
 * /auth/refresh, stores the new pair in SessionManager and its stores, and repeats the request
 * once. Each test builds a Rig whose ScriptedTransport answers requests in the order they were
 * scripted; a held answer waits until the test resolves it. The cases cover refused or malformed
 * renewals, transport failures, WWW-Authenticate challenges, requests sharing one renewal,
 * cancellation during renewal, and sign-out racing a renewal. CountingExpiry's reports show when
 * the client concluded that the session had expired.
 */
#include "services/api/HttpAuthenticatedApiClient.h"

#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "platform/http/HttpError.h"
#include "services/session/SessionManager.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/RecordingStores.h"
#include "tests/support/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::CountingExpiry;
using testing::pollUntil;
using testing::pumpUntil;
using testing::runMain;
using testing::ScriptedTransport;

constexpr const char* kBaseUrl = "https://api.pelmora.test/api/v1";
constexpr const char* kRefreshUrl = "https://api.pelmora.test/api/v1/auth/refresh";
constexpr const char* kNewPair = R"({"accessToken":"fake-access-2","refreshToken":"fake-refresh-2","ttl":60})";

// One authenticated client over a scripted transport, signed in as a fake user.
struct Rig {
  // Tests pass a blank or empty refresh token here to exercise the fallback to the session and the
  // no-token path.
  explicit Rig(const std::string& refreshToken = "fake-refresh-1") {
    sessions->setSession(Session("ann@example.test", "fake-access-1", refreshToken, "u-1"));
  }

  HttpResponse get(const std::string& path) {
    // Drives the request to completion on the main thread and returns its final response.
    return runMain(client.http().send(HttpRequest(HttpMethod::Get, client.url(path))));
  }

  // Starts a GET on the main thread; it runs until its first real suspension.
  Deferred<HttpResponse> start(const std::string& path) {
    return scope.async(client.http().send(HttpRequest(HttpMethod::Get, client.url(path))));
  }

  std::size_t refreshRequests() const {
    std::size_t count = 0;
    // Counts renewal exchanges by URL, so a test can check that several 401s shared one renewal.
    for (const auto& request : transport->requests()) count += request.url == kRefreshUrl;
    return count;
  }

  testing::RecordingStores stores;
  std::shared_ptr<SessionManager> sessions = std::make_shared<SessionManager>(stores.keyValue, stores.secure);
  std::shared_ptr<CountingExpiry> expiry = std::make_shared<CountingExpiry>();
  std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
  HttpAuthenticatedApiClient client{transport, kBaseUrl, sessions, expiry};
  SupervisorScope scope{MainExecutor::immediate()};
};

TEST(RenewalTest, ARenewedPairIsStoredAndTheRequestRepeatedOnceWithIt) {
  Rig rig;
  // Scripted in request order: the first try gets 401, the renewal gets the new pair, and the
  // repeat gets 200.
  rig.transport->respond(401).respond(200, kNewPair).respond(200, "[]");

  auto response = rig.get("/groceries");

  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "[]");
  ASSERT_EQ(rig.transport->requestCount(), 3u);
  auto refresh = rig.transport->request(1);
  EXPECT_EQ(refresh.method, HttpMethod::Post);
  EXPECT_EQ(refresh.url, kRefreshUrl);
  // The renewal carries the old refresh token in its body and no bearer header, because the access
  // token is exactly what was refused.
  EXPECT_EQ(refresh.body, R"({"refreshToken":"fake-refresh-1"})");
  EXPECT_FALSE(refresh.headers.contains("Authorization"));
  EXPECT_EQ(rig.transport->request(2).headers.get("Authorization"), "Bearer fake-access-2");
  EXPECT_EQ(rig.transport->request(2).url, rig.client.url("/groceries"));
  EXPECT_EQ(rig.sessions->currentSession(), Session("ann@example.test", "fake-access-2", "fake-refresh-2", "u-1"));
  EXPECT_EQ(rig.stores.secure->peek("ribs.session.accessToken"), "fake-access-2");
  EXPECT_EQ(rig.stores.secure->peek("ribs.session.refreshToken"), "fake-refresh-2");
  EXPECT_EQ(rig.expiry->reports, 0);
}

// Every listed answer counts as a refused renewal: a missing or null refresh token, a body that is
// not JSON, a 2xx other than 200, a 401, or a 500. The caller gets back the original 401 with its
// body "first", nothing is repeated, expiry is reported once, and the old tokens stay in memory
// and in the store.
TEST(RenewalTest, ARefusedRenewalReportsExpiryAndLeavesTheFirst401) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"200 without refreshToken", 200, R"({"accessToken":"fake-access-2"})"},
      {"200 with a null token", 200, R"({"accessToken":"fake-access-2","refreshToken":null})"},
      {"200 that is not JSON", 200, "<html>fake-access-2</html>"},
      {"201", 201, kNewPair},
      {"204", 204, ""},
      {"401", 401, kNewPair},
      {"500", 500, kNewPair},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.transport->respond(401, "first").respond(c.status, c.body);

    auto response = rig.get("/groceries");

    EXPECT_EQ(response.status, 401) << c.name;
    EXPECT_EQ(response.body, "first") << c.name;
    EXPECT_EQ(rig.transport->requestCount(), 2u) << c.name;
    EXPECT_EQ(rig.expiry->reports, 1) << c.name;
    EXPECT_EQ(rig.sessions->currentSession()->accessToken, "fake-access-1") << c.name;
    EXPECT_EQ(rig.stores.secure->peek("ribs.session.accessToken"), "fake-access-1") << c.name;
  }
}

// The transport failure surfaces as HttpError. That is not proof the session expired, so nothing
// is reported and the session stays.
TEST(RenewalTest, ATransportFailureDuringRenewalFailsTheRequestWithoutSigningOut) {
  Rig rig;
  rig.transport->respond(401).failTransport();

  EXPECT_THROW((void)rig.get("/groceries"), HttpError);
  EXPECT_EQ(rig.expiry->reports, 0);
  EXPECT_TRUE(rig.sessions->hasSession());
}

// The held refresh token is whitespace only, so it counts as blank. The renewal therefore reads
// the session's current token, which was changed after the first request. Requests run /a (200),
// /b (401), then the renewal as request 2.
TEST(RenewalTest, ABlankHeldRefreshTokenFallsBackToTheSessions) {
  Rig rig(" \t");
  rig.transport->respond(200).respond(401).respond(200, kNewPair).respond(200);
  (void)rig.get("/a");  // loads the pair with the blank refresh token
  rig.sessions->updateTokens("fake-access-1", "fake-refresh-from-session");

  EXPECT_EQ(rig.get("/b").status, 200);
  EXPECT_EQ(rig.transport->request(2).body, R"({"refreshToken":"fake-refresh-from-session"})");
  EXPECT_EQ(rig.expiry->reports, 0);
}

// With an empty held token, or with no session at all, there is nothing to renew with. The 401 is
// returned, expiry is reported, and no renewal is sent; signed out, even the first request goes
// without a bearer header.
TEST(RenewalTest, WithNoRefreshTokenAnywhereExpiryIsReportedWithoutARequest) {
  Rig blank("");
  blank.transport->respond(401);
  EXPECT_EQ(blank.get("/a").status, 401);
  EXPECT_EQ(blank.transport->requestCount(), 1u);
  EXPECT_EQ(blank.expiry->reports, 1);

  Rig signedOut;
  signedOut.sessions->clearSession();
  signedOut.transport->respond(401);
  EXPECT_EQ(signedOut.get("/a").status, 401);
  EXPECT_FALSE(signedOut.transport->request(0).headers.contains("Authorization"));
  EXPECT_EQ(signedOut.transport->requestCount(), 1u);
  EXPECT_EQ(signedOut.expiry->reports, 1);
}

// A 401 is renewed when it has no challenge, or when any challenge uses the Bearer scheme, matched
// without regard to case, whether in its own header or after a Basic challenge in the same header.
// "Bearer" inside a quoted parameter value does not count. A 401 that is not renewed reports no
// expiry.
TEST(RenewalTest, OnlyABearerChallengeOrNoneIsRenewed) {
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{}, true},
      {{"Bearer"}, true},
      {{R"(bearer realm="api", error="invalid_token")"}, true},
      {{R"(Basic realm="a, Bearer b")", "Bearer"}, true},
      {{R"(Basic realm="api", Bearer realm="api")"}, true},
      {{R"(Basic realm="api")"}, false},
      {{"Negotiate abc=="}, false},
      {{R"(Basic realm="Bearer", charset="UTF-8")"}, false},
  };
  for (const auto& [challenges, renews] : cases) {
    Rig rig;
    HttpHeaders headers;
    for (const auto& challenge : challenges) headers.add("WWW-Authenticate", challenge);
    rig.transport->respond(401, "", headers);
    // Renewal answers are scripted only where a renewal is expected, so a wrongly sent renewal
    // finds no 200 pair waiting for it.
    if (renews) rig.transport->respond(200, kNewPair).respond(200);

    auto status = rig.get("/a").status;

    const std::string label = challenges.empty() ? "(none)" : challenges.front();
    EXPECT_EQ(status, renews ? 200 : 401) << label;
    EXPECT_EQ(rig.refreshRequests(), renews ? 1u : 0u) << label;
    EXPECT_EQ(rig.expiry->reports, 0) << label;
  }
}

// The repeat's 401 and its body come back as they are. There is no second renewal and no expiry
// report.
TEST(RenewalTest, ARepeatThatGets401AgainIsFinal) {
  Rig rig;
  rig.transport->respond(401).respond(200, kNewPair).respond(401, "again");

  auto response = rig.get("/a");

  EXPECT_EQ(response.status, 401);
  EXPECT_EQ(response.body, "again");
  EXPECT_EQ(rig.transport->requestCount(), 3u);
  EXPECT_EQ(rig.expiry->reports, 0);
}

// Traced order: request 0 is /a (401), request 1 is the held renewal, and request 2 is /b (401).
// The /b request joins the running renewal instead of starting another. Requests 3 and 4 are both
// repeats, each carrying the new access token.
TEST(RenewalTest, ConcurrentUnauthorizedRequestsShareOneRenewal) {
  Rig rig;
  rig.transport->respond(401);
  auto refresh = rig.transport->hold();
  rig.transport->respond(401).respond(200, "first").respond(200, "second");

  auto first = rig.start("/a");  // 401, then waits for the refresh
  // Waits until the renewal has actually been sent and is being held.
  ASSERT_TRUE(pollUntil([&] { return refresh->isWaiting(); }));
  auto second = rig.start("/b");  // 401 while the refresh runs: waits for the same one
  refresh->resolve(HttpResponse(200, {}, kNewPair));

  ASSERT_TRUE(pumpUntil([&] { return first.isCompleted() && second.isCompleted(); }));
  EXPECT_EQ(first.getCompleted().body, "first");
  EXPECT_EQ(second.getCompleted().body, "second");
  EXPECT_EQ(rig.refreshRequests(), 1u);
  EXPECT_EQ(rig.transport->request(3).headers.get("Authorization"), "Bearer fake-access-2");
  EXPECT_EQ(rig.transport->request(4).headers.get("Authorization"), "Bearer fake-access-2");
}

// Traced order: request 0 is /slow, held with fake-access-1. Then /fast gets 401, renews as
// request 2 and repeats as request 3. When /slow's late 401 arrives, the token it was sent with is
// no longer current, so it repeats straight away with fake-access-2 as request 4, and no second
// renewal is sent.
TEST(RenewalTest, ARequestRefusedWithAnOlderTokenRepeatsWithTheNewOneWithoutRenewing) {
  Rig rig;
  auto late = rig.transport->hold();
  rig.transport->respond(401).respond(200, kNewPair).respond(200, "renewed").respond(200, "late");

  auto slow = rig.start("/slow");  // sent with fake-access-1, answer held
  EXPECT_EQ(rig.get("/fast").body, "renewed");
  late->resolve(HttpResponse(401));

  ASSERT_TRUE(pumpUntil([&] { return slow.isCompleted(); }));
  EXPECT_EQ(slow.getCompleted().body, "late");
  EXPECT_EQ(rig.refreshRequests(), 1u);
  EXPECT_EQ(rig.transport->request(4).headers.get("Authorization"), "Bearer fake-access-2");
}

// The exchange belongs to the client: the requester ends cancelled, and whatever the server
// answers afterwards is handled as if it still waited, except that a refusal signs nobody out.
TEST(RenewalTest, CancellingDuringRenewalIsACancellationAndTheExchangeStillLands) {
  // The renewal either issues a pair, which is then stored, or is refused, in which case the
  // tokens stay fake-access-1 and, because the requester is gone, no expiry is reported.
  struct Case {
    const char* name;
    HttpResponse answer;
    std::string accessAfter;
  };
  const std::vector<Case> cases = {
      {"the server issues a pair", HttpResponse(200, {}, kNewPair), "fake-access-2"},
      {"the server refuses", HttpResponse(401), "fake-access-1"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.transport->respond(401);
    auto refresh = rig.transport->hold();
    Job job = rig.start("/a").job();
    ASSERT_TRUE(pollUntil([&] { return refresh->isWaiting(); })) << c.name;

    job.cancel();
    ASSERT_TRUE(pumpUntil([&] { return job.isCompleted(); })) << c.name;
    EXPECT_EQ(job.outcome(), JobOutcome::Cancelled) << c.name;
    // Cancelling the requester must not cancel the shared renewal exchange.
    EXPECT_FALSE(refresh->wasCancelled()) << c.name;
    refresh->resolve(c.answer);

    // Waits for the exchange, which continues without its requester, to finish before the session
    // is checked.
    ASSERT_TRUE(pollUntil([&] { return !rig.client.http().isRenewing(); })) << c.name;
    EXPECT_EQ(rig.sessions->currentSession()->accessToken, c.accessAfter) << c.name;
    EXPECT_EQ(rig.stores.secure->peek("ribs.session.accessToken"), c.accessAfter) << c.name;
    EXPECT_EQ(rig.expiry->reports, 0) << c.name;
  }
}

// Traced order: request 0 is /a (401), request 1 is the held renewal, and request 2 is /b (401),
// which waits. Cancelling /a leaves the exchange running, and /b repeats with the new pair as
// request 3.
TEST(RenewalTest, ARequestWaitingOnARenewalWhoseStarterWasCancelledTakesItsPair) {
  Rig rig;
  rig.transport->respond(401);
  auto refresh = rig.transport->hold();
  rig.transport->respond(401).respond(200, "done");
  Job starter = rig.start("/a").job();
  ASSERT_TRUE(pollUntil([&] { return refresh->isWaiting(); }));
  auto waiter = rig.start("/b");

  starter.cancel();
  refresh->resolve(HttpResponse(200, {}, kNewPair));

  ASSERT_TRUE(pumpUntil([&] { return waiter.isCompleted(); }));
  EXPECT_EQ(waiter.getCompleted().body, "done");
  EXPECT_EQ(rig.transport->request(3).headers.get("Authorization"), "Bearer fake-access-2");
  EXPECT_EQ(rig.refreshRequests(), 1u);
  EXPECT_EQ(rig.expiry->reports, 0);
}

// An exchange that ends without an answer (the transport shut down under it) may have reached the
// server: the token it carried is never sent again on a waiter's behalf.
TEST(RenewalTest, AnExchangeCutOffWithoutAnAnswerFailsItsWaitersWithTheConnectionText) {
  // The renewal ends in a CancellationError without an answer. Its waiter fails with the
  // unreachable-connection text, the refresh token is not sent a second time, and no expiry is
  // reported.
  Rig rig;
  rig.transport->respond(401).fail(std::make_exception_ptr(CancellationError("The request was abandoned.")));

  try {
    (void)rig.get("/a");
    ADD_FAILURE() << "the request did not fail";
  } catch (const HttpError& error) {
    EXPECT_STREQ(error.what(), HttpError::unreachable().what());
  }
  EXPECT_EQ(rig.refreshRequests(), 1u);
  EXPECT_EQ(rig.expiry->reports, 0);
}

// The renewal is answered only after the user signed out, or after a different user signed in. The
// new pair must not overwrite that state, and the requester still completes without throwing.
TEST(RenewalTest, ARenewalFinishingAfterSignOutOrANewSignInLeavesTheNewStateAlone) {
  for (bool signInAgain : {false, true}) {
    Rig rig;
    rig.transport->respond(401);
    auto refresh = rig.transport->hold();
    rig.transport->respond(200);
    auto out = rig.start("/a");

    rig.sessions->clearSession();
    if (signInAgain) rig.sessions->setSession(Session("bo@example.test", "fake-access-bo", "fake-refresh-bo", "u-2"));
    refresh->resolve(HttpResponse(200, {}, kNewPair));
    ASSERT_TRUE(pumpUntil([&] { return out.isCompleted(); }));
    EXPECT_NO_THROW((void)out.getCompleted());

    if (signInAgain) {
      EXPECT_EQ(rig.sessions->currentSession(), Session("bo@example.test", "fake-access-bo", "fake-refresh-bo", "u-2"));
      EXPECT_EQ(rig.stores.secure->peek("ribs.session.accessToken"), "fake-access-bo");
    } else {
      // Signed out, the secure store must hold no access token, so the late pair was not written
      // there.
      EXPECT_FALSE(rig.sessions->hasSession());
      EXPECT_EQ(rig.stores.secure->peek("ribs.session.accessToken"), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace pelmora
