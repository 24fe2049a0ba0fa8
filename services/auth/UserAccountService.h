#pragma once

#include "services/api/ApiClients.h"
#include "services/auth/UserAccountServiceInterface.h"

#include <memory>

namespace pelmora {

// Deletes the signed-in user's account; leaves the stored sign-in to the caller. Streams keep the
// client alive.
class UserAccountService final : public UserAccountServiceInterface {
 public:
  explicit UserAccountService(std::shared_ptr<AuthenticatedApiClient> api) : api_(std::move(api)) {}

  Flow<Unit> deleteAccount() override;

 private:
  std::shared_ptr<AuthenticatedApiClient> api_;
};

}  // namespace pelmora
