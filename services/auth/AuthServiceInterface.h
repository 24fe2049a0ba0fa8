#pragma once

#include "platform/async/Flow.h"
#include "platform/async/Suspend.h"
#include "services/session/Session.h"

#include <string>

namespace pelmora {

// Sign-in, sign-up and sign-out. Each result is a cold one-shot stream: calling the operation sends
// nothing; each collection sends one request and yields one value or fails with an error whose
// message is the text to show. The e-mail and name are taken as typed and trimmed here, once on
// this side; the password goes exactly as typed, as spaces may be part of it.
class AuthServiceInterface {
 public:
  virtual ~AuthServiceInterface() = default;
  virtual Flow<Session> login(const std::string& email, const std::string& password) = 0;
  virtual Flow<Session> signup(const std::string& email, const std::string& password, const std::string& name) = 0;
  virtual Flow<Unit> logout(const std::string& accessToken, const std::string& refreshToken) = 0;
};

}  // namespace pelmora
