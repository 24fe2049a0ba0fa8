#include "tests/server/LargeBodies.h"
#include "tests/server/ServerHarness.h"

#include "server/http/HttpFrontend.h"
#include "tests/support/Poll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A body the size limit admits is read in one pass over its text before anything is built from
// it: one whose shape no request has (a hundred thousand keys, half a million levels) is refused
// from that pass, so one that takes no account to send cannot hold a serving thread for long. How
// long the pass takes beside reading a flat body is the benchmark's to tell.
TEST(ServerParseCostTest, ABodyTheSizeLimitAdmitsIsRefusedFromItsShapeBeforeItIsBuilt) {
  struct Case {
    const char* name;
    std::string body;
    const char* refusal;
  };
  const Case cases[] = {
      {"an object of 131,000 keys", wideObject(131'000), "The request body has too many keys."},
      {"arrays nested 524,000 deep", repeated("[", "", "]", 524'000), "The request body is nested too deeply."},
      {"objects nested 174,000 deep", repeated(R"({"a":)", "0", "}", 174'000),
       "The request body is nested too deeply."},
  };
  ServerHarness server;
  ApiCaller caller(server.baseUrl(), std::chrono::seconds(120));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.body.size(), server::HttpFrontend::kMaxBodyBytes);
    Answer answer = caller.call("POST", "/auth/refresh", "", std::optional<std::string>(c.body));
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.error(), c.refusal);
  }
}

// No request nests deeper than a level or two, nor holds more than a few keys: past 64 levels or
// 1000 keys a body is refused from its text, while brackets and colons inside strings count for
// nothing.
TEST(ServerParseCostTest, ABodyBeyondTheShapeOfAnyRequestIsRefused) {
  struct Case {
    const char* name;
    std::string extra;    // the value of a key the route does not read
    const char* refusal;  // nullptr: accepted
  };
  const char* const deep = "The request body is nested too deeply.";
  const char* const wide = "The request body has too many keys.";
  const Case cases[] = {
      {"64 levels", repeated("[", "", "]", 63), nullptr},
      {"65 levels", repeated("[", "", "]", 64), deep},
      {"65 levels of objects", repeated(R"({"a":)", "0", "}", 64), deep},
      {"1000 keys", wideObject(997), nullptr},
      {"1001 keys", wideObject(998), wide},
      {"brackets and colons inside a string", "\"" + repeated("[{:", "\\\"", "", 2000) + "\"", nullptr},
  };
  ServerHarness server;
  std::string token = server.api().signUp("robin@example.com").at("accessToken");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer =
        server.api().call("POST", "/groceries", token,
                          std::optional<std::string>(R"({"name":"Milk","quantity":"1","extra":)" + c.extra + "}"));
    EXPECT_EQ(answer.status, c.refusal ? 400 : 201) << answer.body;
    if (c.refusal) {
      EXPECT_EQ(answer.error(), c.refusal);
    }
  }
}

// With every serving thread reading a body of 131,000 keys, an honest request is still answered.
// How long it waits beside them is the benchmark's to tell.
TEST(ServerParseCostTest, AnHonestRequestIsAnsweredBesideAFloodOfWideBodies) {
  std::atomic<int> wideBodiesTaken = 0;
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.intercept = [&](const server::ApiRequest& request) -> std::optional<server::Reply> {
    if (request.path == "/auth/refresh") ++wideBodiesTaken;
    return std::nullopt;
  };
  ServerHarness server(http);
  std::string token = server.api().signUp("robin@example.com").at("accessToken");
  ApiCaller caller(server.baseUrl(), std::chrono::seconds(120));
  const std::string wide = wideObject(131'000);
  std::vector<std::thread> senders;
  for (int i = 0; i < http.threads; ++i) {
    senders.emplace_back([&] {
      ApiCaller sender(server.baseUrl(), std::chrono::seconds(120));
      sender.call("POST", "/auth/refresh", "", std::optional<std::string>(wide));
    });
  }
  testing::Poll(std::chrono::seconds(120)).until([&] { return wideBodiesTaken >= http.threads; });
  EXPECT_GE(wideBodiesTaken, http.threads) << "the wide bodies never reached the serving threads";
  EXPECT_EQ(caller.call("GET", "/household", token).status, 200);
  for (auto& sender : senders) sender.join();
}

}  // namespace
}  // namespace pelmora::testing
