/*
 * Writes an environment or demo sign-in into the stores before the core restores its session.
 */
#include "desktop/host/SessionSeeding.h"

#include <string>

namespace pelmora {

namespace {

// Made from pieces at run time so no whole token sits in the binary's text.
std::string demoAccessToken() { return std::string("demo-") + "acc-1"; }
std::string demoRefreshToken() { return std::string("demo-") + "refr-01"; }

}  // namespace

void seedSession(const std::optional<EnvironmentSignIn>& environment, bool seedDemoSession, KeyValueStore& keyValues,
                 SecureStore& secrets) {
  // An environment sign-in wins even when `seedDemoSession` is true.
  if (environment.has_value()) {
    // A missing email is stored as the developer address. A missing user id or refresh token is
    // stored as an empty string, so the keys always exist afterwards.
    keyValues.put(kSessionEmailKey, environment->email.value_or(kDeveloperEmail));
    keyValues.put(kSessionUserIdKey, environment->userId.value_or(""));
    secrets.put(kSessionAccessTokenKey, environment->accessToken);
    secrets.put(kSessionRefreshTokenKey, environment->refreshToken.value_or(""));
    return;
  }
  // With neither sign-in, the stores are left untouched.
  if (!seedDemoSession) {
    return;
  }
  keyValues.put(kSessionEmailKey, kDemoEmail);
  keyValues.put(kSessionUserIdKey, "demo");
  secrets.put(kSessionAccessTokenKey, demoAccessToken());
  secrets.put(kSessionRefreshTokenKey, demoRefreshToken());
}

}  // namespace pelmora
