#pragma once

#include "desktop/host/HostEnvironment.h"
#include "services/session/KeyValueStore.h"
#include "services/session/SecureStore.h"

#include <optional>

namespace pelmora {

// The stored sign-in's keys, the ones the core's session manager reads.
inline constexpr const char* kSessionEmailKey = "ribs.session.email";
inline constexpr const char* kSessionUserIdKey = "ribs.session.userId";
inline constexpr const char* kSessionAccessTokenKey = "ribs.session.accessToken";
inline constexpr const char* kSessionRefreshTokenKey = "ribs.session.refreshToken";

// The address stored when the environment's sign-in names none, and the demo sign-in's address.
inline constexpr const char* kDeveloperEmail = "developer@example.com";
inline constexpr const char* kDemoEmail = "demo@example.com";

// Writes a stored sign-in before the core starts, so its session restore finds it: the
// environment's sign-in when there is one, else the demo sign-in when asked for, else nothing
// (an earlier run's sign-in stays). The demo tokens are obviously fake: they only let the core
// start signed in, and the service refuses them.
void seedSession(const std::optional<EnvironmentSignIn>& environment, bool seedDemoSession, KeyValueStore& keyValues,
                 SecureStore& secrets);

}  // namespace pelmora
