#include "desktop/host/HostEnvironment.h"
#include "desktop/host/SessionSeeding.h"
#include "services/demo/InMemoryKeyValueStore.h"
#include "services/demo/InMemorySecureStore.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

namespace pelmora::testing {
namespace {

struct UrlCase {
  const char* name;
  std::optional<std::string> configured;
  bool usable;
  std::string expected;  // when usable
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class ApiBaseUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ApiBaseUrlTest, AcceptsOnlyEncryptedOrLocalEndpoints) {
  const UrlCase& c = GetParam();
  const ApiBaseUrl result = resolveApiBaseUrl(c.configured);
  if (c.usable) {
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.url, c.expected);
  } else {
    EXPECT_EQ(result.url, "");
    EXPECT_NE(result.error.find("PELMORA_API_BASE_URL"), std::string::npos);
    if (c.configured.has_value()) {
      EXPECT_EQ(result.error.find(*c.configured), std::string::npos) << "the value is not repeated";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApiBaseUrlTest,
    ::testing::Values(
        UrlCase{"absent", std::nullopt, true, "http://127.0.0.1:8680/api/v1"},
        UrlCase{"empty", std::string(), true, "http://127.0.0.1:8680/api/v1"},
        UrlCase{"https_anywhere", "https://household.example.org/api/v1", true, "https://household.example.org/api/v1"},
        UrlCase{"http_to_127_0_0_1", "http://127.0.0.1:9000/api/v1", true, "http://127.0.0.1:9000/api/v1"},
        UrlCase{"http_to_127_x", "http://127.4.5.6/api/v1", true, "http://127.4.5.6/api/v1"},
        UrlCase{"http_to_localhost", "http://localhost:8680/api/v1", true, "http://localhost:8680/api/v1"},
        UrlCase{"http_to_ipv6_loopback", "http://[::1]:8680/api/v1", true, "http://[::1]:8680/api/v1"},
        UrlCase{"http_off_the_machine", "http://household.example.org/api/v1", false, ""},
        UrlCase{"http_to_a_lan_address", "http://192.168.1.20:8680/api/v1", false, ""},
        UrlCase{"http_to_a_name_that_starts_like_loopback", "http://127.0.0.1.example.org/api", false, ""},
        UrlCase{"other_scheme", "ftp://127.0.0.1/api", false, ""}, UrlCase{"no_host", "https:///api/v1", false, ""},
        UrlCase{"not_a_url", "household", false, ""},
        UrlCase{"credentials_in_the_url", "https://ana:secret@household.example.org/api", false, ""}),
    CaseName{});

struct SeedCase {
  const char* name;
  std::optional<EnvironmentSignIn> environment;
  bool demo;
  // Expected stored sign-in; nothing = the earlier sign-in stays.
  std::optional<std::string> email, userId, access, refresh;
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.name; }

class SessionSeedingTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SessionSeedingTest, WritesTheEnvironmentsOrTheDemoSignInOrNothing) {
  const SeedCase& c = GetParam();
  InMemoryKeyValueStore keyValues;
  InMemorySecureStore secrets;
  keyValues.put(kSessionEmailKey, "earlier@example.com");
  keyValues.put(kSessionUserIdKey, "u-earlier");
  secrets.put(kSessionAccessTokenKey, "earlier-access");
  secrets.put(kSessionRefreshTokenKey, "earlier-refresh");

  seedSession(c.environment, c.demo, keyValues, secrets);

  EXPECT_EQ(keyValues.get(kSessionEmailKey), c.email.value_or("earlier@example.com"));
  EXPECT_EQ(keyValues.get(kSessionUserIdKey), c.userId.value_or("u-earlier"));
  EXPECT_EQ(secrets.get(kSessionAccessTokenKey), c.access.value_or("earlier-access"));
  EXPECT_EQ(secrets.get(kSessionRefreshTokenKey), c.refresh.value_or("earlier-refresh"));
}

const EnvironmentSignIn kFull{"ana@example.com", "u-1", "env-access", "env-refresh"};
const EnvironmentSignIn kTokenOnly{std::nullopt, std::nullopt, "env-access", std::nullopt};
const EnvironmentSignIn kEmptyEmail{std::string(), std::nullopt, "env-access", std::nullopt};

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionSeedingTest,
    ::testing::Values(SeedCase{"environment", kFull, false, "ana@example.com", "u-1", "env-access", "env-refresh"},
                      SeedCase{"environment_wins_over_demo", kFull, true, "ana@example.com", "u-1", "env-access",
                               "env-refresh"},
                      SeedCase{"token_only_uses_the_developer_address", kTokenOnly, false, "developer@example.com", "",
                               "env-access", ""},
                      SeedCase{"empty_email_is_kept_empty", kEmptyEmail, false, "", "", "env-access", ""},
                      SeedCase{"demo", std::nullopt, true, "demo@example.com", "demo", "demo-acc-1", "demo-refr-01"},
                      SeedCase{"nothing_keeps_the_earlier_sign_in", std::nullopt, false, std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt}),
    CaseName{});

TEST(SessionSeedingDemoTest, DemoTokensHaveTheirFixedLengths) {
  InMemoryKeyValueStore keyValues;
  InMemorySecureStore secrets;
  seedSession(std::nullopt, true, keyValues, secrets);
  EXPECT_EQ(secrets.get(kSessionAccessTokenKey)->size(), 10U);
  EXPECT_EQ(secrets.get(kSessionRefreshTokenKey)->size(), 12U);
}

// Each test runs in a process of its own, so this is the process's first capture.
TEST(HostEnvironmentTest, SecretsAreTakenOnceAndLeaveTheEnvironment) {
  setenv("PELMORA_ACCESS_TOKEN", "env-access", 1);
  setenv("PELMORA_REFRESH_TOKEN", "env-refresh", 1);
  setenv("PELMORA_AUTOLOGIN", "ana@example.com:pw", 1);
  setenv("PELMORA_EMAIL", "", 1);
  unsetenv("PELMORA_USER_ID");
  HostEnvironment::captureSecrets();

  EXPECT_EQ(std::getenv("PELMORA_ACCESS_TOKEN"), nullptr);
  EXPECT_EQ(std::getenv("PELMORA_REFRESH_TOKEN"), nullptr);
  EXPECT_EQ(std::getenv("PELMORA_AUTOLOGIN"), nullptr);
  const auto& signIn = HostEnvironment::signIn();
  ASSERT_TRUE(signIn.has_value());
  EXPECT_EQ(signIn->accessToken, "env-access");
  EXPECT_EQ(signIn->refreshToken, "env-refresh");
  EXPECT_EQ(signIn->email, "") << "present though empty";
  EXPECT_EQ(signIn->userId, std::nullopt);

  setenv("PELMORA_ACCESS_TOKEN", "later", 1);
  HostEnvironment::captureSecrets();
  EXPECT_EQ(HostEnvironment::signIn()->accessToken, "env-access") << "taken once";
  unsetenv("PELMORA_ACCESS_TOKEN");
  unsetenv("PELMORA_EMAIL");
}

// 0 when the secrets, once captured, are gone from this process's first environment block; 1 when one is left.
int captureAndCheckProcEnviron() {
  HostEnvironment::captureSecrets();
  std::ifstream file("/proc/self/environ", std::ios::binary);
  std::string environment{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (environment.find("PATH=") == std::string::npos) return 2;  // nothing was read
  auto leak = environment.find("-in-proc");
  if (leak == std::string::npos) return 0;
  std::fprintf(stderr, "left in /proc/self/environ: %s\n", environment.c_str() + environment.rfind('\0', leak) + 1);
  return 1;
}

// unsetenv only drops a variable's pointer: the environment a process started with stays
// readable in /proc/PID/environ for its whole life. The check runs in a fresh process (the
// death-test child is this program started again), so the secrets are in that first block.
TEST(HostEnvironmentTest, SecretsAreWipedFromTheFirstEnvironmentBlock) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Not overwritten: the child runs these lines again, and a new value would be a copy outside
  // the first block.
  setenv("PELMORA_ACCESS_TOKEN", "access-in-proc", 0);
  setenv("PELMORA_REFRESH_TOKEN", "refresh-in-proc", 0);
  setenv("PELMORA_AUTOLOGIN", "ana@example.com:password-in-proc", 0);
  EXPECT_EXIT(std::_Exit(captureAndCheckProcEnviron()), ::testing::ExitedWithCode(0), "");
  unsetenv("PELMORA_ACCESS_TOKEN");
  unsetenv("PELMORA_REFRESH_TOKEN");
  unsetenv("PELMORA_AUTOLOGIN");
}

TEST(HostEnvironmentTest, AnEmptyAccessTokenIsNoSignIn) {
  setenv("PELMORA_ACCESS_TOKEN", "", 1);
  HostEnvironment::captureSecrets();
  EXPECT_EQ(HostEnvironment::signIn(), std::nullopt);
  EXPECT_EQ(std::getenv("PELMORA_ACCESS_TOKEN"), nullptr);
}

}  // namespace
}  // namespace pelmora::testing
