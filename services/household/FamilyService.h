#pragma once

#include "services/api/ApiClients.h"
#include "services/household/FamilyServiceInterface.h"

#include <memory>

namespace pelmora {

// The household on the remote service. Keeps nothing between calls. Operations keep the client alive.
class FamilyService final : public FamilyServiceInterface {
 public:
  explicit FamilyService(std::shared_ptr<AuthenticatedApiClient> api);

  Task<Family> family() override;
  Task<Family> rename(std::string name) override;
  Task<FamilyInvite> createInvite() override;
  Task<Family> acceptInvite(std::string code) override;
  Task<FamilyInvite> checkInvite(std::string code) override;
  Task<Family> leave() override;
  Task<Family> removeMember(std::string userId) override;

 private:
  std::shared_ptr<AuthenticatedApiClient> api_;
};

}  // namespace pelmora
