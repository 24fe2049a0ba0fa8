#pragma once

#include "features/household/household/HouseholdContracts.h"
#include "features/household/invite/FamilyInviteContracts.h"
#include "features/household/join/JoinFamilyContracts.h"

namespace pelmora {

// The household page's factory and those of its invite and join pages: a new holder per create().
class AppKitHouseholdViewFactory final : public HouseholdViewFactory {
 public:
  std::shared_ptr<HouseholdView> create() override;
  std::shared_ptr<FamilyInviteViewFactory> familyInviteViewFactory() override;
  std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() override;
};

class AppKitFamilyInviteViewFactory final : public FamilyInviteViewFactory {
 public:
  std::shared_ptr<FamilyInviteView> create() override;
};

class AppKitJoinFamilyViewFactory final : public JoinFamilyViewFactory {
 public:
  std::shared_ptr<JoinFamilyView> create() override;
};

}  // namespace pelmora
