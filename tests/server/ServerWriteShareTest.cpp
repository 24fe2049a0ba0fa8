#include "tests/server/HeldWriteLock.h"
#include "tests/server/ServerHarness.h"

#include "server/api/Credentials.h"
#include "server/api/HouseholdStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

double millisSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// What the single write lock, which every household's changes take in turn, is held for: the
// statements of a change, never the reading of what a client sent.
class ServerWriteShareTest : public ::testing::Test {
 protected:
  // Another household's write, timed.
  double timedWrite(ApiCaller& caller) {
    auto start = SteadyClock::now();
    int status = caller.call("POST", "/groceries", other, Json{{"name", "Milk"}, {"quantity", "1"}}).status;
    EXPECT_EQ(status, 201);
    return millisSince(start);
  }

  ServerHarness server;
  std::string other = server.api().signUp("kim@example.com").at("accessToken");
};

// A sign-out that holds no token of ours needs no write at all, however long its body.
TEST_F(ServerWriteShareTest, ASignOutWithoutATokenOfOursAnswersWhileTheWriteLockIsHeld) {
  const std::string padding(1000 * 1000, 'x');
  HeldWriteLock held(server.routes());
  ApiCaller caller(server.baseUrl(), std::chrono::seconds(5));
  EXPECT_EQ(caller.call("POST", "/auth/logout", "", Json{{"refreshToken", padding}}).status, 204);
  EXPECT_EQ(caller.call("POST", "/auth/logout", "not-a-token", Json{{"padding", padding}}).status, 204);
  EXPECT_EQ(caller.call("POST", "/auth/logout", "", std::optional<std::string>(padding)).status, 204);
}

// Eight callers sign out with bodies of nearly 1 MiB that do hold a token shape, so each one takes
// the write lock: another household's writes meanwhile take about what they take alone, since the
// bodies are read before the lock. Straight to the routes, so that the serving threads, which
// the sign-outs would fill, play no part; timed against the same writes before the load.
TEST_F(ServerWriteShareTest, LargeSignOutsDoNotHoldUpAnotherHouseholdsWrites) {
  auto write = [&] {
    server::ApiRequest request{"POST", "/groceries", {}, "Bearer " + other, R"({"name":"Milk","quantity":"1"})", {}};
    auto start = SteadyClock::now();
    EXPECT_EQ(server.routes().handle(request).status, 201);
    return millisSince(start);
  };
  std::vector<double> alone;
  for (int i = 0; i < 20; ++i) alone.push_back(write());

  const server::ApiRequest signOut{
      "POST",
      "/auth/logout",
      {},
      std::nullopt,
      Json{{"refreshToken", server::Credentials::newToken()}, {"padding", std::string(1000 * 1000, 'x')}}.dump(),
      {}};
  std::atomic<bool> stop = false;
  std::atomic<int> signOuts = 0;
  std::vector<std::thread> callers;
  for (int i = 0; i < 8; ++i) {
    callers.emplace_back([&] {
      while (!stop) {
        if (server.routes().handle(signOut).status == 204) ++signOuts;
      }
    });
  }
  while (signOuts < 8) std::this_thread::yield();
  std::vector<double> beside;
  for (int i = 0; i < 20; ++i) beside.push_back(write());
  stop = true;
  for (std::thread& caller : callers) caller.join();
  EXPECT_LE(median(beside), 3 * median(alone) + 20)
      << "beside the sign-outs p50 " << median(beside) << " ms, alone " << median(alone) << " ms";
}

}  // namespace
}  // namespace pelmora::testing
