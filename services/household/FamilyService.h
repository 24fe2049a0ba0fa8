#pragma once

#include "services/api/ApiClients.h"
#include "services/household/FamilyServiceInterface.h"

namespace pelmora {

// The household on the remote service. Keeps nothing between calls. `api` must outlive every
// operation started here.
class FamilyService final : public FamilyServiceInterface {
 public:
  explicit FamilyService(AuthenticatedApiClient& api);

  Task<Family> family() override;
  Task<Family> rename(std::string name) override;
  Task<FamilyInvite> createInvite() override;
  Task<Family> acceptInvite(std::string code) override;
  Task<Family> leave() override;
  Task<Family> removeMember(std::string userId) override;

 private:
  AuthenticatedApiClient& api_;
};

}  // namespace pelmora
