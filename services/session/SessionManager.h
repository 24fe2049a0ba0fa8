#pragma once

#include "services/session/KeyValueStore.h"
#include "services/session/SecureStore.h"
#include "services/session/SessionManagerInterface.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// Keeps the session in memory; e-mail and user id go to the key-value store, both tokens to the
// secure store. One lock covers the session and the store calls, so the main thread (sign-in,
// sign-out) and a renewal on the background pool never interleave their writes.
class SessionManager final : public SessionManagerInterface {
 public:
  static constexpr const char* kEmailKey = "ribs.session.email";
  static constexpr const char* kUserIdKey = "ribs.session.userId";
  static constexpr const char* kAccessTokenKey = "ribs.session.accessToken";
  static constexpr const char* kRefreshTokenKey = "ribs.session.refreshToken";
  // Where older versions kept the access token, in either store.
  static constexpr const char* kLegacyTokenKey = "ribs.session.token";

  // Reads nothing: the session appears with restoreSession() or setSession(). The manager shares
  // its stores: a renewal finishing late on the pool still writes through live stores.
  SessionManager(std::shared_ptr<KeyValueStore> store, std::shared_ptr<SecureStore> secureStore)
      : store_(std::move(store)), secureStore_(std::move(secureStore)) {}

  bool hasSession() const override;
  std::optional<Session> currentSession() const override;
  void setSession(const Session& session) override;
  void clearSession() override;
  void restoreSession() override;
  void updateTokens(const std::string& accessToken, const std::string& refreshToken) override;
  bool updateTokensIfCurrent(const std::string& expectedRefreshToken, const std::string& accessToken,
                             const std::string& refreshToken) override;

 private:
  void replaceTokensLocked(const std::string& accessToken, const std::string& refreshToken);
  std::optional<std::string> migrateLegacyTokenLocked();

  std::shared_ptr<KeyValueStore> store_;
  std::shared_ptr<SecureStore> secureStore_;
  mutable std::mutex mutex_;
  std::optional<Session> session_;
};

}  // namespace pelmora
