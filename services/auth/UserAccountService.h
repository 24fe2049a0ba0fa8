#pragma once

#include "services/api/ApiClients.h"
#include "services/auth/UserAccountServiceInterface.h"

namespace pelmora {

// Deletes the signed-in user's account; leaves the stored sign-in to the caller. `api` must outlive
// every stream made here.
class UserAccountService final : public UserAccountServiceInterface {
 public:
  explicit UserAccountService(AuthenticatedApiClient& api) : api_(api) {}

  Flow<Unit> deleteAccount() override;

 private:
  AuthenticatedApiClient& api_;
};

}  // namespace pelmora
