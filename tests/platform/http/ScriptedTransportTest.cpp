/*
 * Exercises ScriptedTransport, a test HttpClient that answers each send with its next scripted
 * step. A step can be a fixed response, a function of the request, a transport failure, or a held
 * request that the test settles later. The transport logs each request it receives so tests can
 * inspect them by index afterwards. A held step hands back a pending object: the test can resolve
 * it, fail it, or find it cancelled once the sending job is cancelled.
 */
#include "tests/support/ScriptedTransport.h"

#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "platform/http/HttpError.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelmora {
namespace {

using testing::pumpUntil;
using testing::runMain;
using testing::ScriptedTransport;

HttpRequest get(std::string url) { return {HttpMethod::Get, std::move(url), {}, {}}; }

TEST(ScriptedTransportTest, AnswersInScriptOrderAndLogsEveryRequest) {
  ScriptedTransport transport;
  // respond and failTransport return the transport, so steps chain in the order the sends consume
  // them.
  transport.respond(401, "", {{"WWW-Authenticate", "Bearer"}})
      .respond([](const HttpRequest& request) {
        return HttpResponse{200, {}, *request.body};
      })
      .failTransport();

  auto first = runMain(transport.send(get("/a")));
  EXPECT_EQ(first.status, 401);
  EXPECT_EQ(first.headers.get("www-authenticate"), "Bearer");
  EXPECT_EQ(runMain(transport.send({HttpMethod::Post, "/b", {}, "echo"})).body, "echo");
  // The third step, failTransport, makes this send throw HttpError.
  EXPECT_THROW((void)runMain(transport.send(get("/c"))), HttpError);

  ASSERT_EQ(transport.requestCount(), 3u);
  EXPECT_EQ(transport.request(1), (HttpRequest{HttpMethod::Post, "/b", {}, "echo"}));
  EXPECT_EQ(transport.requests()[2].url, "/c");
  // All three scripted steps were consumed.
  EXPECT_EQ(transport.remainingSteps(), 0u);
}

// The way services write requests: built in place inside the co_await expression (an aggregate
// here would be destroyed twice by g++ 12; the sanitizer run catches that).
Task<std::string> sendTwoBuiltInPlace(HttpClient& client) {
  // Built in place inside the co_await, so the request's temporaries must survive the suspension
  // intact for the logged copy to match.
  HttpResponse first =
      co_await client.send({HttpMethod::Post, std::string(64, 'u'), HttpHeaders(), std::string(64, 'b')});
  HttpResponse second = co_await client.send({HttpMethod::Get, std::string(64, 'v')});
  co_return first.body + second.body;
}

TEST(ScriptedTransportTest, RequestsBuiltInsideACoroutineArriveIntact) {
  ScriptedTransport transport;
  transport.respond(200, std::string(64, 'r')).respond(200, "!");
  EXPECT_EQ(runMain(sendTwoBuiltInPlace(transport)), std::string(64, 'r') + "!");
  EXPECT_EQ(transport.request(0), (HttpRequest{HttpMethod::Post, std::string(64, 'u'), {}, std::string(64, 'b')}));
  EXPECT_EQ(transport.request(1).url, std::string(64, 'v'));
}

TEST(ScriptedTransportTest, AnUnscriptedRequestFailsTheTest) {
  ScriptedTransport transport;
  // With nothing scripted, the send throws and also records a non-fatal gtest failure naming the
  // method and URL. EXPECT_NONFATAL_FAILURE absorbs that failure, so this test itself passes.
  EXPECT_NONFATAL_FAILURE(EXPECT_ANY_THROW((void)runMain(transport.send(get("/x")))), "unscripted request: GET /x");
}

TEST(ScriptedTransportTest, AHeldRequestWaitsForItsAnswer) {
  ScriptedTransport transport;
  auto pending = transport.hold();
  SupervisorScope scope(MainExecutor::immediate());
  Deferred<HttpResponse> response = scope.async(transport.send(get("/slow")));
  // The send took the hold step and is parked on it, so its Deferred stays open.
  EXPECT_TRUE(pending->isWaiting());
  EXPECT_FALSE(response.isCompleted());

  pending->resolve({200, {}, "done"});
  ASSERT_TRUE(pumpUntil([&] { return response.isCompleted(); }));
  EXPECT_EQ(response.getCompleted().body, "done");
}

TEST(ScriptedTransportTest, AHeldRequestEndsWithItsJobsCancellation) {
  ScriptedTransport transport;
  auto pending = transport.hold();
  SupervisorScope scope(MainExecutor::immediate());
  Deferred<HttpResponse> response = scope.async(transport.send(get("/slow")));

  response.cancel();
  ASSERT_TRUE(pumpUntil([&] { return response.isCompleted(); }));
  EXPECT_EQ(response.job().outcome(), JobOutcome::Cancelled);
  EXPECT_TRUE(pending->wasCancelled());
  // Resolving after the cancellation does not change the Cancelled outcome.
  pending->resolve({200, {}, "too late"});
  EXPECT_THROW((void)response.getCompleted(), CancellationError);
}

TEST(ScriptedTransportTest, AnAnswerGivenBeforeTheRequestGoesOutAtOnce) {
  ScriptedTransport transport;
  // A held step settled before any send answers the next send at once, here with the unreachable
  // failure.
  transport.hold()->fail(std::make_exception_ptr(HttpError::unreachable()));
  EXPECT_THROW((void)runMain(transport.send(get("/x"))), HttpError);
}

}  // namespace
}  // namespace pelmora
