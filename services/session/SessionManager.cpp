/*
 * Keeps the signed-in session in memory and in step with the two stores across runs. Every public
 * method takes mutex_ first, and the helpers whose names end in Locked assume it is already held,
 * so they must only be called from inside one of them. setSession and restoreSession fill the
 * session. clearSession empties memory and every key, including the legacy key in both stores. The
 * token updates rewrite only the two secure entries.
 */
#include "services/session/SessionManager.h"

namespace pelmora {

bool SessionManager::hasSession() const {
  std::lock_guard lock(mutex_);
  return session_.has_value();
}

std::optional<Session> SessionManager::currentSession() const {
  std::lock_guard lock(mutex_);
  return session_;
}

void SessionManager::setSession(const Session& session) {
  std::lock_guard lock(mutex_);
  session_ = session;
  store_->put(kEmailKey, session.email);
  store_->put(kUserIdKey, session.userId);
  secureStore_->put(kAccessTokenKey, session.accessToken);
  secureStore_->put(kRefreshTokenKey, session.refreshToken);
}

void SessionManager::clearSession() {
  std::lock_guard lock(mutex_);
  session_.reset();
  store_->remove(kEmailKey);
  store_->remove(kUserIdKey);
  secureStore_->remove(kAccessTokenKey);
  secureStore_->remove(kRefreshTokenKey);
  secureStore_->remove(kLegacyTokenKey);
  store_->remove(kLegacyTokenKey);
}

void SessionManager::restoreSession() {
  std::lock_guard lock(mutex_);
  std::optional<std::string> email = store_->get(kEmailKey);
  std::string userId = store_->get(kUserIdKey).value_or("");
  std::optional<std::string> access = secureStore_->get(kAccessTokenKey);
  if (!access) access = migrateLegacyTokenLocked();
  std::string refresh = secureStore_->get(kRefreshTokenKey).value_or("");
  // A session needs both an e-mail and an access token. A missing refresh token or user id becomes
  // empty text, so a run that stored only those two still restores a session.
  if (email && access) {
    session_.emplace(*email, *access, refresh, userId);
  } else {
    session_.reset();
  }
}

// Moves a token found under the older key to the current one; the secure store's copy wins.
std::optional<std::string> SessionManager::migrateLegacyTokenLocked() {
  std::optional<std::string> legacy = secureStore_->get(kLegacyTokenKey);
  if (!legacy) legacy = store_->get(kLegacyTokenKey);
  if (!legacy) return std::nullopt;
  secureStore_->put(kAccessTokenKey, *legacy);
  secureStore_->remove(kLegacyTokenKey);
  store_->remove(kLegacyTokenKey);
  return legacy;
}

void SessionManager::updateTokens(const std::string& accessToken, const std::string& refreshToken) {
  std::lock_guard lock(mutex_);
  if (!session_) return;
  replaceTokensLocked(accessToken, refreshToken);
}

bool SessionManager::updateTokensIfCurrent(const std::string& expectedRefreshToken, const std::string& accessToken,
                                           const std::string& refreshToken) {
  std::lock_guard lock(mutex_);
  // For example, a renewal that started with refresh token "r1" may finish after a new sign-in
  // stored "r2". The comparison then fails and nothing is written.
  if (!session_ || session_->refreshToken != expectedRefreshToken) return false;
  replaceTokensLocked(accessToken, refreshToken);
  return true;
}

void SessionManager::replaceTokensLocked(const std::string& accessToken, const std::string& refreshToken) {
  // This builds a whole new Session rather than editing fields in place. The caller must hold the
  // lock and must have checked that session_ is set, because it is dereferenced here.
  session_ = Session(session_->email, accessToken, refreshToken, session_->userId);
  secureStore_->put(kAccessTokenKey, accessToken);
  secureStore_->put(kRefreshTokenKey, refreshToken);
}

}  // namespace pelmora
