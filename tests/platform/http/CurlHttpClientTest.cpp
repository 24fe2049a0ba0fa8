/*
 * Drives a real CurlHttpClient against a LoopbackServer on the local machine, and checks both what
 * the client puts on the wire and what it hands back. Each test registers answers on the server by
 * method and path. It sends through the fixture's send helper or runMain, then reads the server's
 * recorded requests to inspect the sent side. The cancellation and teardown tests work
 * differently: they start sends under a SupervisorScope on the immediate main executor, pump the
 * loop until the job completes, and then ask the server whether the connection was hung up.
 */
#include "platform/http/CurlHttpClient.h"

#include "platform/async/MainExecutor.h"
#include "platform/async/SupervisorScope.h"
#include "platform/http/HttpError.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackResponse;
using testing::LoopbackServer;
using testing::pumpUntil;
using testing::RecordedRequest;
using testing::runMain;

// Records, just after the co_await resumes, whether that happened on the main thread, so a test
// can check where the client resumes its caller once the transfer is done.
Task<HttpResponse> sendNotingThread(HttpClient& client, HttpRequest request, bool& resumedOnMain) {
  HttpResponse response = co_await client.send(std::move(request));
  resumedOnMain = MainExecutor::isMainThread();
  co_return response;
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  // Builds the request as method, URL, headers, body, with server.url turning the path into a full
  // address, and blocks in runMain until the client answers or throws.
  HttpResponse send(HttpMethod method, const std::string& path, std::optional<std::string> body = std::nullopt,
                    HttpHeaders headers = {}) {
    return runMain(client->send({method, server.url(path), std::move(headers), std::move(body)}));
  }
  // The expectation fails on any count but one. With none recorded, it returns a default
  // RecordedRequest so later checks fail instead of reading an empty list.
  RecordedRequest onlyRequest() const {
    auto requests = server.requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RecordedRequest{} : requests.front();
  }

  // Declared first, so the client and its connections go before the server stops.
  LoopbackServer server;
  // Held through unique_ptr so the teardown test can destroy the client mid-transfer with reset
  // while the server stays up.
  std::unique_ptr<CurlHttpClient> client = std::make_unique<CurlHttpClient>();
};

// A bodyless GET gains Accept: application/json but no Content-Type, Expect or Cookie header, and
// the caller's own headers pass through unchanged.
TEST_F(CurlHttpClientTest, SendsJsonHeadersAndReadsTheResponse) {
  server.respond("GET", "/profile",
                 {200, {{"X-Request-Id", "42"}, {"Content-Type", "application/json"}}, R"({"ok":true})"});

  HttpHeaders headers{{"Authorization", "Bearer abc"}, {"X-Client", "desktop"}};
  bool resumedOnMain = false;
  auto response =
      runMain(sendNotingThread(*client, {HttpMethod::Get, server.url("/profile"), headers, {}}, resumedOnMain));

  // True only if the coroutine resumed on the main thread after the transfer finished.
  EXPECT_TRUE(resumedOnMain);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, R"({"ok":true})");
  // The server sent X-Request-Id and Content-Type, so these lookups in other cases show response
  // headers match names without regard to case.
  EXPECT_EQ(response.headers.get("x-request-id"), "42");
  EXPECT_EQ(response.headers.get("CONTENT-TYPE"), "application/json");

  auto sent = onlyRequest();
  EXPECT_EQ(sent.headers.get("Accept"), "application/json");
  EXPECT_EQ(sent.headers.get("Authorization"), "Bearer abc");
  EXPECT_EQ(sent.headers.get("x-client"), "desktop");
  EXPECT_FALSE(sent.headers.contains("Content-Type"));
  EXPECT_FALSE(sent.headers.contains("Expect"));
  EXPECT_FALSE(sent.headers.contains("Cookie"));
}

// Each method is registered to echo its own name and body, so the response shows exactly what the
// server received for that method.
TEST_F(CurlHttpClientTest, SendsEveryMethodWithAndWithoutABody) {
  const HttpMethod methods[] = {HttpMethod::Get, HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch,
                                HttpMethod::Delete};
  const std::optional<std::string> bodies[] = {std::nullopt, R"({"name":"Milk","quantity":"2 gal"})"};
  for (HttpMethod method : methods) {
    std::string name(methodName(method));
    server.on(name, "/items", [](const RecordedRequest& request) {
      return LoopbackResponse{201, {}, request.method + ":" + request.body};
    });
  }
  std::size_t count = 0;
  for (HttpMethod method : methods) {
    for (const auto& body : bodies) {
      // The loopback server never reads the body of a GET, so that case cannot be observed here.
      if (method == HttpMethod::Get && body) continue;
      std::string name(methodName(method));
      SCOPED_TRACE(name + (body ? " with body" : " without body"));
      auto response = send(method, "/items", body);
      EXPECT_EQ(response.status, 201);
      EXPECT_EQ(response.body, name + ":" + body.value_or(""));

      // count rises by one per send, so waiting for that total makes back() the request just sent.
      // That is 9 sends in all: five methods times two bodies, less the GET with a body.
      ASSERT_TRUE(server.waitForRequests(++count));
      auto sent = server.requests().back();
      EXPECT_EQ(sent.method, name);
      EXPECT_EQ(sent.body, body.value_or(""));
      EXPECT_EQ(sent.headers.get("Accept"), "application/json");
      // Content-Type is added only when there is a body.
      EXPECT_EQ(sent.headers.get("Content-Type"), body ? std::optional<std::string>("application/json") : std::nullopt);
      EXPECT_FALSE(sent.headers.contains("Expect"));
    }
  }
}

// Non-2xx statuses all come back as responses rather than errors: a 204 with an empty body, a 500
// with a body, a 401, an unregistered path's 404, and a 302.
TEST_F(CurlHttpClientTest, EveryStatusIsAResponse) {
  server.respond("DELETE", "/groceries/7", {204, {}, ""});
  server.respond("GET", "/budget", {500, {}, R"({"error":"boom"})"});
  server.respond("POST", "/auth/refresh", {401, {{"WWW-Authenticate", "Bearer"}}, ""});
  server.respond("GET", "/moved", {302, {{"Location", "/elsewhere"}}, ""});

  auto noContent = send(HttpMethod::Delete, "/groceries/7");
  EXPECT_EQ(noContent.status, 204);
  EXPECT_EQ(noContent.body, "");
  auto failed = send(HttpMethod::Get, "/budget");
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, R"({"error":"boom"})");
  auto unauthorised = send(HttpMethod::Post, "/auth/refresh", "{}");
  EXPECT_EQ(unauthorised.status, 401);
  EXPECT_EQ(unauthorised.headers.get("www-authenticate"), "Bearer");
  // Nothing is registered for /missing, so this is the loopback server's own 404.
  EXPECT_EQ(send(HttpMethod::Get, "/missing").status, 404);
  // Redirects are answers too, never followed.
  EXPECT_EQ(send(HttpMethod::Get, "/moved").status, 302);
  // Five sends and five recorded requests, so nothing was retried and the 302's Location was never
  // requested.
  EXPECT_EQ(server.requests().size(), 5u);
}

// The client sends the target byte for byte: it does not collapse the double slash, decode %2F or
// %26, or resolve the . and .. segments.
TEST_F(CurlHttpClientTest, SendsThePathExactlyAsGiven) {
  server.respond("GET", "//groceries", {200, {}, "doubled"});
  EXPECT_EQ(send(HttpMethod::Get, "//groceries").body, "doubled");
  // Only //groceries is registered, so these two reach the server under their literal targets and
  // get 404.
  EXPECT_EQ(send(HttpMethod::Get, "/events/a%2F..%2Fb/x?month=2024-03&q=a%26b").status, 404);
  EXPECT_EQ(send(HttpMethod::Get, "/api/v1/./x/../groceries").status, 404);

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].target, "//groceries");
  EXPECT_EQ(requests[1].target, "/events/a%2F..%2Fb/x?month=2024-03&q=a%26b");
  EXPECT_EQ(requests[2].target, "/api/v1/./x/../groceries");
}

// The handler answers 417 if an Expect header arrived. A 201 whose body echoes 3 << 20 = 3,145,728
// therefore shows the whole 3 MiB body went out without an Expect: 100-continue wait.
TEST_F(CurlHttpClientTest, SendsALargeBodyWithoutWaitingForAContinue) {
  server.on("POST", "/transactions", [](const RecordedRequest& request) {
    return LoopbackResponse{request.headers.contains("Expect") ? 417 : 201, {}, std::to_string(request.body.size())};
  });
  auto response = send(HttpMethod::Post, "/transactions", std::string(3 << 20, 'a'));
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.body, std::to_string(3 << 20));
}

TEST_F(CurlHttpClientTest, RefusedConnectionFailsWithAShowableMessage) {
  // A bound socket that does not listen refuses connections on a port nobody else can take.
  int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socketFd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  // getsockname reads back the port the kernel chose, since the address was bound with port 0.
  ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // The URL, the header and the body all carry marker text. Comparing the error to one exact
  // sentence shows that none of it leaks into the message.
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/login?token=SECRET1";

  try {
    (void)runMain(client->send({HttpMethod::Post, url, {{"Authorization", "Bearer SECRET2"}}, R"({"p":"SECRET3"})"}));
    // Reached only if send returned instead of throwing.
    ADD_FAILURE() << "no error";
  } catch (const HttpError& error) {
    EXPECT_STREQ(error.what(), "Couldn't reach the server. Check your connection and try again.");
  }
  ::close(socketFd);
}

// Each case is refused before any connection is made. Non-http schemes and unparseable URLs fail
// as invalidAddress; a header value containing CR LF, or a name containing a space, fails as
// invalidRequest. The empty server log at the end proves nothing was sent.
TEST_F(CurlHttpClientTest, RefusesWhatCannotBeSentSafely) {
  struct Case {
    HttpRequest request;
    std::string message;
  };
  const Case cases[] = {
      {{HttpMethod::Get, "file:///etc/passwd", {}, {}}, HttpError::invalidAddress().what()},
      {{HttpMethod::Get, "ftp://127.0.0.1/x", {}, {}}, HttpError::invalidAddress().what()},
      {{HttpMethod::Get, "not a url", {}, {}}, HttpError::invalidAddress().what()},
      // A value with a line break would forge a header of its own.
      {{HttpMethod::Get, server.url("/x"), {{"Authorization", "Bearer a\r\nX-Admin: 1"}}, {}},
       HttpError::invalidRequest().what()},
      {{HttpMethod::Get, server.url("/x"), {{"Bad Name", "v"}}, {}}, HttpError::invalidRequest().what()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.url);
    try {
      (void)runMain(client->send(c.request));
      ADD_FAILURE() << "no error";
    } catch (const HttpError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlHttpClientTest, RunsRequestsConcurrently) {
  // Each answer waits until all three requests have arrived, which only concurrent transfers reach.
  server.on("GET", "/slow", [this](const RecordedRequest& request) {
    bool all = server.waitForRequests(3);
    return LoopbackResponse{all ? 200 : 504, {}, request.target};
  });
  SupervisorScope scope(MainExecutor::immediate());
  std::vector<Deferred<HttpResponse>> results;
  for (int i = 0; i < 3; ++i) {
    // scope.async starts each send without waiting for it, so all three are in flight before the
    // loop is pumped.
    results.push_back(scope.async(client->send({HttpMethod::Get, server.url("/slow?i=" + std::to_string(i)), {}, {}})));
  }
  // pumpUntil drives the main loop and returns false if the scope still has running jobs when it
  // gives up.
  ASSERT_TRUE(pumpUntil([&] { return scope.runningCount() == 0; }));
  for (int i = 0; i < 3; ++i) {
    HttpResponse response = results[i].getCompleted();
    EXPECT_EQ(response.status, 200);
    // Each body echoes its own target, so every Deferred got the response to its own request and
    // none were swapped.
    EXPECT_EQ(response.body, "/slow?i=" + std::to_string(i));
  }
}

// The body never ends, so only the cancellation can end the job, and only the transfer's removal
// closes the connection the server waits on.
TEST_F(CurlHttpClientTest, CancellingAbortsATransferInTheMiddleOfItsBody) {
  server.hang("GET", "/stream");
  SupervisorScope scope(MainExecutor::immediate());
  Deferred<HttpResponse> response = scope.async(client->send({HttpMethod::Get, server.url("/stream"), {}, {}}));
  Job job = response.job();
  // Cancelling only after the server has the request means the transfer is already under way when
  // the cancel arrives.
  ASSERT_TRUE(server.waitForRequests(1));

  job.cancel();
  ASSERT_TRUE(pumpUntil([&] { return job.isCompleted(); }));
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
  // getCompleted on a cancelled job rethrows CancellationError instead of yielding a response.
  EXPECT_THROW((void)response.getCompleted(), CancellationError);
  // The server seeing the hang-up confirms the client closed the connection and did not leave it
  // open.
  EXPECT_TRUE(server.waitForHangUps(1));
}

// The server answers only once the test has seen how the job ended (or given up waiting), so a job
// that ends before that was ended by the cancellation, however slowly either side runs.
TEST_F(CurlHttpClientTest, CancellingEndsARequestTheServerHasNotAnswered) {
  std::promise<void> release;
  // A shared_future can be copied into the handler's lambda, and wait_for there bounds the hold at
  // 60 s if release is never set.
  std::shared_future<void> released = release.get_future().share();
  server.on("GET", "/held", [released](const RecordedRequest&) {
    released.wait_for(60s);
    return LoopbackResponse{200, {}, "late"};
  });
  SupervisorScope scope(MainExecutor::immediate());
  Deferred<HttpResponse> response = scope.async(client->send({HttpMethod::Get, server.url("/held"), {}, {}}));
  Job job = response.job();
  ASSERT_TRUE(server.waitForRequests(1));

  job.cancel();
  const bool ended = pumpUntil([&] { return job.isCompleted(); });
  // Released after the pump ends, whatever its result, so the handler thread is never left waiting
  // on a test that has already failed.
  release.set_value();
  ASSERT_TRUE(ended);
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
  EXPECT_THROW((void)response.getCompleted(), CancellationError);

  // The transport carries on serving other requests.
  server.respond("GET", "/next", {200, {}, "next"});
  // A fresh request succeeds after the cancellation, so the client is still usable for later
  // sends.
  EXPECT_EQ(send(HttpMethod::Get, "/next").body, "next");
}

TEST_F(CurlHttpClientTest, DestroyingTheClientEndsItsRequestsAsCancelled) {
  server.hang("GET", "/stream");
  SupervisorScope scope(MainExecutor::immediate());
  Deferred<HttpResponse> response = scope.async(client->send({HttpMethod::Get, server.url("/stream"), {}, {}}));
  Job job = response.job();
  ASSERT_TRUE(server.waitForRequests(1));

  // Destroys the client while its transfer is still running; the scope, the Deferred and the job
  // outlive it.
  client.reset();
  ASSERT_TRUE(pumpUntil([&] { return job.isCompleted(); }));
  EXPECT_EQ(job.outcome(), JobOutcome::Cancelled);
  EXPECT_TRUE(server.waitForHangUps(1));
}

}  // namespace
}  // namespace pelmora
