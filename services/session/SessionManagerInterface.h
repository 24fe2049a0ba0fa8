#pragma once

#include "services/session/Session.h"

#include <optional>
#include <string>

namespace pelmora {

// The current sign-in, held in memory and persisted across runs. Implementations are called from
// the main thread and from the background pool.
class SessionManagerInterface {
 public:
  virtual ~SessionManagerInterface() = default;

  virtual bool hasSession() const = 0;
  virtual std::optional<Session> currentSession() const = 0;
  virtual void setSession(const Session& session) = 0;
  virtual void clearSession() = 0;
  virtual void restoreSession() = 0;
  // Replaces the current session's token pair; ignored while there is no session.
  virtual void updateTokens(const std::string& accessToken, const std::string& refreshToken) = 0;

  // updateTokens, but only while the current session still holds `expectedRefreshToken`, checked
  // and written in one step. A token renewal that finishes after a sign-out or a new sign-in must
  // not write the old user's tokens into whatever session is current by then. True when the
  // tokens were written.
  virtual bool updateTokensIfCurrent(const std::string& expectedRefreshToken, const std::string& accessToken,
                                     const std::string& refreshToken) = 0;
};

}  // namespace pelmora
