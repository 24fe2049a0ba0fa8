#pragma once

#include "platform/async/Task.h"
#include "services/household/Family.h"

#include <string>

namespace pelmora {

// The signed-in user's household. Every change yields the household as the server now reports it.
// A refused status fails with a ServiceError: the server's own error text when its body carries a
// non-blank one, else the status text; transport and reading failures pass through as they are.
class FamilyServiceInterface {
 public:
  virtual ~FamilyServiceInterface() = default;

  virtual Task<Family> family() = 0;
  virtual Task<Family> rename(std::string name) = 0;
  // Every call makes a new invitation.
  virtual Task<FamilyInvite> createInvite() = 0;
  virtual Task<Family> acceptInvite(std::string code) = 0;
  // Whether the code would let the user in, without moving them: the invitation it names, or the
  // service's reason to refuse it.
  virtual Task<FamilyInvite> checkInvite(std::string code) = 0;
  virtual Task<Family> leave() = 0;
  virtual Task<Family> removeMember(std::string userId) = 0;
};

}  // namespace pelmora
