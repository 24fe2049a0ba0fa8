#include "tests/server/RawConnection.h"
#include "tests/server/ServerHarness.h"

#include "server/api/HouseholdStore.h"
#include "server/api/WireText.h"
#include "server/storage/Database.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

double millisSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

std::string header(const std::string& requestLine, const std::string& token, const std::string& more) {
  std::string text = requestLine + "\r\nHost: 127.0.0.1\r\n";
  if (!token.empty()) text += "Authorization: Bearer " + token + "\r\n";
  return text + more + "\r\n";
}

// `body` in chunks of 64 KiB.
std::string chunked(const std::string& body) {
  std::string text;
  for (std::size_t at = 0; at < body.size(); at += 64 * 1024) {
    std::string chunk = body.substr(at, 64 * 1024);
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    text += size + chunk + "\r\n";
  }
  return text + "0\r\n\r\n";
}

// Clients that misbehave on purpose, over real sockets: what they may cost the service and what
// an honest client still gets meanwhile.
class ServerLoadTest : public ::testing::Test {
 protected:
  ServerHarness server;
  std::string token = server.api().signUp("robin@example.com").at("accessToken");
};

TEST_F(ServerLoadTest, BodiesOverOneMebibyteAreRefusedChunkedOrNot) {
  std::string before = server.fingerprint();
  {
    SCOPED_TRACE("a chunked body of 2 MiB with a valid token");
    RawConnection connection(server.port());
    connection.send(header("POST /api/v1/groceries HTTP/1.1", token,
                           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n"));
    connection.send(chunked(Json{{"name", std::string(2 << 20, 'x')}, {"quantity", ""}}.dump()));
    std::string answer = connection.readAnswer(60s);
    EXPECT_EQ(RawConnection::status(answer), 413) << answer.substr(0, 200);
    EXPECT_NE(answer.find("\"error\""), std::string::npos);
  }
  {
    SCOPED_TRACE("a declared length of 64 MiB: refused before a byte of it is sent");
    RawConnection connection(server.port());
    connection.send(header("POST /api/v1/groceries HTTP/1.1", token, "Content-Length: 67108864\r\n"));
    EXPECT_EQ(RawConnection::status(connection.readAnswer(60s)), 413);
  }
  EXPECT_EQ(server.fingerprint(), before);
  EXPECT_EQ(server.api().call("GET", "/groceries", token).json(), Json::array());
}

TEST_F(ServerLoadTest, TheAddressAndTheTokenAreCheckedBeforeTheBodyIsRead) {
  const std::pair<std::string, int> cases[] = {
      {header("POST /api/v1/groceries HTTP/1.1", "", "Transfer-Encoding: chunked\r\n"), 401},
      {header("POST /api/v1/groceries HTTP/1.1", "not-a-token", "Content-Length: 500000\r\n"), 401},
      {header("POST /api/v1/nowhere HTTP/1.1", token, "Transfer-Encoding: chunked\r\n"), 404},
      {header("PATCH /api/v1/groceries HTTP/1.1", token, "Content-Length: 10\r\n"), 405},
  };
  for (const auto& [request, status] : cases) {
    SCOPED_TRACE(request);
    RawConnection connection(server.port());
    connection.send(request);  // and never the body
    EXPECT_EQ(RawConnection::status(connection.readAnswer(60s)), status);
  }
}

TEST(ServerSlowClientTest, SlowAndIdleClientsHoldNoServingThread) {
  // A deadline no busy machine reaches: the slow clients still hold their connections when the
  // honest one is answered, so their deadline cannot have freed the threads they would hold.
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.requestSeconds = 3600;
  ServerHarness server(http);
  std::string token = server.api().signUp("robin@example.com").at("accessToken");
  // Four serving threads, and fifty times as many clients that send half a header and stop.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    slow.back()->send("GET /api/v1/groceries HTTP/1.1\r\nHost: 127.");
  }
  for (int round = 0; round < 5; ++round) EXPECT_EQ(server.api().call("GET", "/household", token).status, 200);
  EXPECT_FALSE(slow.back()->closedWithin(0ms)) << "the slow clients were cut off first";
}

TEST(ServerDeadlineTest, ARequestHasOneDeadlineAndAnIdleConnectionIsClosed) {
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.requestSeconds = 2;
  http.keepAliveSeconds = 1;
  ServerHarness server(http);
  // A byte every 200 ms never lets a single read wait long, yet the request as a whole runs out
  // of its two seconds.
  RawConnection dribbling(server.port());
  auto start = SteadyClock::now();
  std::string request = "GET /api/v1/groceries HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(100, 'p');
  bool closed = false;
  for (char c : request) {
    if (!dribbling.send(std::string(1, c)) || dribbling.closedWithin(200ms)) {
      closed = true;
      break;
    }
  }
  // Were each read given a deadline of its own, the connection would outlast the whole request.
  EXPECT_TRUE(closed) << "still open after " << millisSince(start) << " ms";

  RawConnection idle(server.port());
  EXPECT_TRUE(idle.closedWithin(60s)) << "an idle connection outlived its bound";
}

// A request that arrives just as its connection's idle bound runs out, while the loop is busy, is
// answered: the bound's handler is already queued behind it and must not close the connection
// under it. (It did: the request was carried out and its answer dropped, and a client that sent it
// again on a fresh connection had the write made twice.) The loop is held from the moment the kept
// connection starts waiting, its bound already running, until the bound has run out and the
// request has reached the service's side: both are then due when the loop goes on.
TEST(ServerDeadlineTest, ARequestArrivingAsTheIdleBoundRunsOutIsAnswered) {
  std::atomic<int> served{0};
  std::atomic<int> waits{0};
  std::promise<SteadyClock::time_point> holding;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.keepAliveSeconds = 1;
  http.observe = [&](const server::Exchange& exchange) {
    if (exchange.path == "/groceries") ++served;
  };
  // The connection's first wait is for its first request; the second follows its answer. That one
  // holds the loop until the test lets it go (bounded, so that a failing test cannot hang).
  http.awaiting = [&] {
    if (++waits != 2) return;
    holding.set_value(SteadyClock::now());
    released.wait_for(120s);
  };
  ServerHarness server(http);
  const std::string request = header("GET /api/v1/groceries HTTP/1.1", "", "");
  RawConnection kept(server.port());
  ASSERT_TRUE(kept.send(request));
  ASSERT_EQ(RawConnection::status(kept.readAnswer(60s)), 401);
  auto held = holding.get_future();
  ASSERT_EQ(held.wait_for(60s), std::future_status::ready);
  // The bound was set before the hook ran: past this, it has run out.
  std::this_thread::sleep_until(held.get() + std::chrono::seconds(http.keepAliveSeconds) + 100ms);
  bool resent = kept.send(request);
  EXPECT_TRUE(kept.deliveredWithin(60s)) << "the request never reached the service";
  release.set_value();
  EXPECT_TRUE(resent);
  EXPECT_EQ(RawConnection::status(kept.readAnswer(60s)), 401) << "the answer was dropped";
  EXPECT_EQ(served.load(), 2);
}

// The listener closes first; a request already on a serving thread still gets its answer, and
// stop() returns once it is out (it once waited forever when nothing else was left to do).
TEST(ServerStopTest, StoppingWaitsForTheAnswerBeingServedAndSendsIt) {
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    if (request.path != "/slow") return std::nullopt;
    entered.set_value();
    released.wait();
    return server::noContent();
  };
  ServerHarness server(http);
  RawConnection connection(server.port());
  connection.send(header("GET /api/v1/slow HTTP/1.1", "", ""));
  ASSERT_EQ(entered.get_future().wait_for(60s), std::future_status::ready);

  auto stopping = std::async(std::launch::async, [&] { server.http().stop(); });
  EXPECT_EQ(stopping.wait_for(200ms), std::future_status::timeout) << "stop waits for the answer";
  release.set_value();
  if (stopping.wait_for(60s) != std::future_status::ready) {
    ADD_FAILURE() << "stop() never returned";
    std::abort();  // the stuck thread would otherwise hang the suite until its timeout
  }
  EXPECT_EQ(RawConnection::status(connection.readAnswer(60s)), 204);
}

// Requests still waiting for a thread when the service stops are told so at once rather than
// made: a stop beside many slow readers, or beside a queue of sign-ins, waits only for the answers
// already being made. The first two are held until the stop is under way, so what is made does not
// depend on how fast anything ran.
TEST(ServerStopTest, RequestsNotStartedWhenTheServiceStopsAreAnsweredAtOnce) {
  const std::string signIn = Json{{"email", "robin@example.com"}, {"password", "wrong guess"}}.dump();
  const std::pair<const char*, std::string> cases[] = {
      {"/slow", header("GET /api/v1/slow HTTP/1.1", "", "")},
      {"/auth/login",
       header("POST /api/v1/auth/login HTTP/1.1", "",
              "Content-Type: application/json\r\nContent-Length: " + std::to_string(signIn.size()) + "\r\n") +
           signIn},
  };
  for (const auto& [path, request] : cases) {
    SCOPED_TRACE(path);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> made = 0;
    server::HttpFrontend::Options http = ServerHarness::defaultHttp();
    http.intercept = [&, path = std::string(path)](const server::ApiRequest& served) -> std::optional<server::Reply> {
      if (served.path != path) return std::nullopt;
      ++made;
      released.wait_for(60s);
      return server::noContent();
    };
    ServerHarness server(http);
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 10; ++i) {
      clients.push_back(std::make_unique<RawConnection>(server.port()));
      clients.back()->send(request);
    }
    auto waitUntil = [](const std::function<bool()>& condition) { return testing::Poll(60s).until(condition); };
    // Two at a time: the address's share of the serving threads, or the checks that may run.
    ASSERT_TRUE(waitUntil([&] { return made >= 2; }));
    int started = made;

    auto stopped = std::async(std::launch::async, [&] { server.http().stop(); });
    // Stopping: a new connection is no longer served.
    ASSERT_TRUE(waitUntil([&] {
      try {
        RawConnection probe(server.port());
        return !probe.send(header("GET /api/v1/groceries HTTP/1.1", "", "")) || probe.closedWithin(100ms);
      } catch (const std::exception&) {
        return true;
      }
    }));
    release.set_value();
    if (stopped.wait_for(60s) != std::future_status::ready) {
      ADD_FAILURE() << "stop() never returned";
      std::abort();
    }
    EXPECT_EQ(made.load(), started) << "requests queued at the stop were made after it";
    // A request the loop had not read yet when the stop began is closed unanswered, as a new
    // connection is; every one it had read is answered.
    int toldToComeBack = 0;
    int unread = 0;
    for (auto& client : clients) {
      std::string answer = client->readAnswer(10s);
      if (answer.empty()) {
        ++unread;
        continue;
      }
      int status = RawConnection::status(answer);
      EXPECT_TRUE(status == 204 || status == 503) << answer;
      if (status == 503 && !RawConnection::header(answer, "Retry-After").empty()) ++toldToComeBack;
    }
    EXPECT_EQ(toldToComeBack + unread, 10 - started);
  }
}

// One household's requests take at most their share of the serving threads (a quarter, two at
// the least): with every one of its requests stuck, another household is still served. Its
// requests come with two tokens that no request has used yet, so each is looked up first: a
// request served under its token's key while that went on took a share of its own beside the
// household's.
TEST(ServerFairShareTest, AHouseholdTakesAtMostItsShareOfTheServingThreads) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> running = 0;
  std::atomic<int> mostAtOnce = 0;
  std::atomic<int> served = 0;
  std::mutex mutex;
  std::vector<std::string> peers;
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.threads = 8;
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    if (request.path != "/groceries") return std::nullopt;
    int now = ++running;
    for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
    }
    {
      std::lock_guard lock(mutex);
      peers.push_back(request.peerAddress.text());
    }
    released.wait_for(120s);
    --running;
    ++served;
    return std::nullopt;
  };
  ServerHarness server(http);
  const std::string busyTokens[] = {
      server.api().signUp("busy@example.com").at("accessToken"),
      server.api()
          .call("POST", "/auth/login", "", Json{{"email", "busy@example.com"}, {"password", "correct horse"}})
          .json()
          .at("accessToken")};
  std::string otherToken = server.api().signUp("other@example.com").at("accessToken");
  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < 20; ++i) {
    readers.push_back(std::make_unique<RawConnection>(server.port()));
    readers.back()->send(header("GET /api/v1/groceries HTTP/1.1", busyTokens[i % 2], ""));
  }
  testing::Poll(60s).until([&] { return running >= 2; });
  ASSERT_EQ(running.load(), 2) << "the busy household's requests never began";

  // The busy household's requests are held until it is answered: answered at all is the check.
  Answer other = ApiCaller(server.baseUrl(), 60s).call("GET", "/household", otherToken);
  EXPECT_EQ(other.status, 200) << "the other household waited behind the busy one";
  EXPECT_EQ(mostAtOnce.load(), 2) << "threads one household took at once";
  release.set_value();
  for (auto& reader : readers) EXPECT_EQ(RawConnection::status(reader->readAnswer(60s)), 200);
  EXPECT_EQ(served.load(), 20);
  std::lock_guard lock(mutex);
  EXPECT_EQ(peers.front(), "127.0.0.1") << "the request carries its client's address";
}

// The long reads are held on their serving threads until the other household has its answers:
// what is asserted is that it is answered while they are in flight, which no load can flip. How
// long it waits beside them is the benchmark's to tell.
TEST(ServerLoadWideTest, AnotherHouseholdIsServedBesideLongListReads) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> held = 0;
  // Set once the token is known; the serving threads see it only through the sockets, which a
  // race detector cannot follow, so it is read under a lock.
  std::mutex authorizationMutex;
  std::string bigAuthorization;
  auto isBig = [&](const server::ApiRequest& request) {
    std::lock_guard lock(authorizationMutex);
    return request.authorization == bigAuthorization;
  };
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.threads = 16;
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    if (request.path == "/groceries" && isBig(request)) {
      ++held;
      released.wait_for(120s);
    }
    return std::nullopt;
  };
  ServerHarness server(http);
  std::string bigToken = server.api().signUp("big@example.com").at("accessToken");
  std::string smallToken = server.api().signUp("small@example.com").at("accessToken");
  {
    std::lock_guard lock(authorizationMutex);
    bigAuthorization = "Bearer " + bigToken;
  }

  // More readers than the whole pool: without shares the other household would wait for them.
  std::vector<std::thread> readers;
  for (int i = 0; i < http.threads + 4; ++i) {
    readers.emplace_back(
        [&] { EXPECT_EQ(ApiCaller(server.baseUrl(), 120s).call("GET", "/groceries", bigToken).status, 200); });
  }
  testing::Poll(60s).until([&] { return held.load() >= 4; });
  EXPECT_GE(held.load(), 4) << "the long reads never began";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(ApiCaller(server.baseUrl(), 60s).call("GET", "/household", smallToken).status, 200) << i;
  EXPECT_LT(held.load(), http.threads) << "one household took every serving thread";
  release.set_value();
  for (auto& reader : readers) reader.join();
}

TEST_F(ServerLoadTest, AFaultAnswers500WithANeutralTextAndReportsItsCause) {
  server::Database(server.dataFile().string()).execute("DROP TABLE groceries");
  Answer answer = server.api().call("GET", "/groceries", token);
  EXPECT_EQ(answer.status, 500);
  EXPECT_FALSE(answer.error().empty()) << answer.body;
  EXPECT_EQ(answer.body.find("groceries"), std::string::npos) << "the cause stays in the log";
  auto faults = server.faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("no such table"), std::string::npos) << faults[0];
}

}  // namespace
}  // namespace pelmora::testing
