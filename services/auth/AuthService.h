#pragma once

#include "services/api/ApiClients.h"
#include "services/auth/AuthServiceInterface.h"

#include <memory>
#include <string>

namespace pelmora {

// Speaks to the remote service without the signed-in user's tokens and keeps no state: storing a
// returned Session is the caller's business. Streams keep the client alive.
class AuthService final : public AuthServiceInterface {
 public:
  explicit AuthService(std::shared_ptr<UnauthenticatedApiClient> api) : api_(std::move(api)) {}

  Flow<Session> login(const std::string& email, const std::string& password) override;
  Flow<Session> signup(const std::string& email, const std::string& password, const std::string& name) override;
  Flow<Unit> logout(const std::string& accessToken, const std::string& refreshToken) override;

 private:
  std::shared_ptr<UnauthenticatedApiClient> api_;
};

}  // namespace pelmora
