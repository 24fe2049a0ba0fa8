#include "tests/server/HeldWriteLock.h"
#include "tests/server/ServerHarness.h"

#include "server/api/Credentials.h"
#include "server/api/HouseholdStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

// What the single write lock, which every household's changes take in turn, is held for: the
// statements of a change, never the reading of what a client sent.
class ServerWriteShareTest : public ::testing::Test {
 protected:
  ServerHarness server;
  std::string other = server.api().signUp("kim@example.com").at("accessToken");
};

// A sign-out that holds no token of ours needs no write at all, however long its body.
TEST_F(ServerWriteShareTest, ASignOutWithoutATokenOfOursAnswersWhileTheWriteLockIsHeld) {
  const std::string padding(1000 * 1000, 'x');
  // The lock is held until the end: an answer at all shows none waited for it, however slow the
  // build reads a mebibyte.
  HeldWriteLock held(server.routes());
  ApiCaller caller(server.baseUrl(), std::chrono::seconds(60));
  EXPECT_EQ(caller.call("POST", "/auth/logout", "", Json{{"refreshToken", padding}}).status, 204);
  EXPECT_EQ(caller.call("POST", "/auth/logout", "not-a-token", Json{{"padding", padding}}).status, 204);
  EXPECT_EQ(caller.call("POST", "/auth/logout", "", std::optional<std::string>(padding)).status, 204);
}

// Eight callers sign out with bodies of nearly 1 MiB that do hold a token shape, so each one takes
// the write lock: another household's writes meanwhile are all made, and the sign-outs all
// answered. Straight to the routes, so that the serving threads, which the sign-outs would fill,
// play no part. How long the writes take beside them is the benchmark's to tell.
TEST_F(ServerWriteShareTest, AnotherHouseholdsWritesGoThroughBesideLargeSignOuts) {
  const server::ApiRequest write{"POST", "/groceries", {}, "Bearer " + other, R"({"name":"Milk","quantity":"1"})", {}};
  const server::ApiRequest signOut{
      "POST",
      "/auth/logout",
      {},
      std::nullopt,
      Json{{"refreshToken", server::Credentials::newToken()}, {"padding", std::string(1000 * 1000, 'x')}}.dump(),
      {}};
  std::atomic<bool> stop = false;
  std::atomic<int> signOuts = 0;
  std::atomic<int> refused = 0;
  std::vector<std::thread> callers;
  for (int i = 0; i < 8; ++i) {
    callers.emplace_back([&] {
      while (!stop) ++(server.routes().handle(signOut).status == 204 ? signOuts : refused);
    });
  }
  while (signOuts < 8 && refused == 0) std::this_thread::yield();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(server.routes().handle(write).status, 201) << i;
  int signedOutBeside = signOuts;
  stop = true;
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_GE(signedOutBeside, 8) << "the writes were made beside the sign-outs";
  EXPECT_EQ(server.api().call("GET", "/groceries", other).json().size(), 20u);
}

}  // namespace
}  // namespace pelmora::testing
