#pragma once

#include "services/household/FamilyServiceInterface.h"

namespace pelmora {

// A household kept in memory, seeded with a demo household of two, for running a unit or the whole
// core without the remote service. Every change replaces the household whole; nothing waits or
// fails. Not thread-safe: callers serialise their calls.
class MockFamilyService final : public FamilyServiceInterface {
 public:
  MockFamilyService();

  Task<Family> family() override;
  Task<Family> rename(std::string name) override;
  // The same fixed invitation every time.
  Task<FamilyInvite> createInvite() override;
  // Keeps the current household; the code is not looked at.
  Task<Family> acceptInvite(std::string code) override;
  Task<FamilyInvite> checkInvite(std::string code) override;
  // Leaves the user alone in a fresh household of their own.
  Task<Family> leave() override;
  Task<Family> removeMember(std::string userId) override;

 private:
  Family family_;
};

}  // namespace pelmora
