#include "tests/server/ServerHarness.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// The sign-up bound as shipped (two a minute per source), so that each answer tells which source
// a request was counted under.
void shippedSignUpBound(server::HouseholdApi::Options& options) { options.limits.signUpsPerSource = 2; }

int signUp(httplib::Client& client, const std::string& email, const Headers& headers = {}) {
  httplib::Headers sent;
  for (const auto& [name, value] : headers) sent.emplace(name, value);
  Json body{{"name", "Robin"}, {"email", email}, {"password", "correct horse"}};
  auto answer = client.Post("/api/v1/auth/signup", sent, body.dump(), "application/json");
  return answer ? answer->status : 0;
}

// Behind a proxy that appends to X-Forwarded-For, the service reads that one header and of it only
// the element the proxy wrote: once a client's source is refused, neither a Forwarded header of its
// own nor an address it put before the proxy's makes it another source. Another client behind the
// same proxy is its own source.
TEST(ServerSourceTest, BehindAProxyOnlyWhatTheProxyWroteNamesTheClient) {
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.trustedProxy =
      server::TrustedProxy{server::NetAddress::fromText("127.0.0.1"), server::ProxyHeader::XForwardedFor};
  ServerHarness server(http, shippedSignUpBound);
  httplib::Client client("127.0.0.1", server.port());
  const std::string client1 = "198.51.100.7";
  int n = 0;
  auto email = [&n] { return "user" + std::to_string(n++) + "@example.com"; };
  ASSERT_EQ(signUp(client, email(), {{"X-Forwarded-For", client1}}), 201);
  ASSERT_EQ(signUp(client, email(), {{"X-Forwarded-For", "unknown, " + client1}}), 201);
  struct Case {
    const char* name;
    Headers headers;
    int status;
  };
  const Case cases[] = {
      {"the same client", {{"X-Forwarded-For", client1}}, 429},
      {"its own Forwarded header", {{"Forwarded", "for=203.0.113.9"}, {"X-Forwarded-For", client1}}, 429},
      {"an address it put before the proxy's", {{"X-Forwarded-For", "203.0.113.9, " + client1}}, 429},
      {"a line of its own before the proxy's", {{"X-Forwarded-For", "203.0.113.9"}, {"X-Forwarded-For", client1}}, 429},
      {"another client", {{"X-Forwarded-For", "198.51.100.8"}}, 201},
  };
  for (const Case& c : cases) EXPECT_EQ(signUp(client, email(), c.headers), c.status) << c.name;
}

// Without a trusted proxy no header names a client: every request is its peer's.
TEST(ServerSourceTest, WithoutATrustedProxyNoHeaderNamesTheClient) {
  ServerHarness server(ServerHarness::defaultHttp(), shippedSignUpBound);
  httplib::Client client("127.0.0.1", server.port());
  EXPECT_EQ(signUp(client, "a@example.com", {{"X-Forwarded-For", "198.51.100.1"}}), 201);
  EXPECT_EQ(signUp(client, "b@example.com", {{"Forwarded", "for=198.51.100.2"}}), 201);
  EXPECT_EQ(signUp(client, "c@example.com", {{"X-Forwarded-For", "198.51.100.3"}}), 429);
}

// Listening on every address of both families, the machine itself is one source whether it
// connects over IPv4 (seen as ::ffff:127.0.0.1) or over IPv6 (::1).
TEST(ServerSourceTest, OneMachineIsOneSourceOverIpv4AndIpv6) {
  server::HttpFrontend::Options http = ServerHarness::defaultHttp();
  http.address = "::";
  std::unique_ptr<ServerHarness> server;
  try {
    server = std::make_unique<ServerHarness>(http, shippedSignUpBound);
  } catch (const std::runtime_error& error) {
    GTEST_SKIP() << "no IPv6 here: " << error.what();
  }
  httplib::Client overV4("127.0.0.1", server->port());
  httplib::Client overV6("::1", server->port());
  int first = signUp(overV6, "a@example.com");
  if (first == 0) GTEST_SKIP() << "no IPv6 loopback here";
  EXPECT_EQ(first, 201);
  EXPECT_EQ(signUp(overV4, "b@example.com"), 201);
  EXPECT_EQ(signUp(overV4, "c@example.com"), 429);
  EXPECT_EQ(signUp(overV6, "d@example.com"), 429);
}

}  // namespace
}  // namespace pelmora::testing
