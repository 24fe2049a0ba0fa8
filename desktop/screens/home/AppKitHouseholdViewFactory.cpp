/*
 * Builds the household page's holder and the factories for its invite and join pages. Each
 * create() returns a new holder made with make_shared, and each getter returns a new factory, so
 * no object is shared between calls.
 */
#include "desktop/screens/home/AppKitHouseholdViewFactory.h"

#include "desktop/screens/home/FamilyInviteViewHolder.h"
#include "desktop/screens/home/HouseholdViewHolder.h"
#include "desktop/screens/home/JoinFamilyViewHolder.h"

namespace pelmora {

std::shared_ptr<HouseholdView> AppKitHouseholdViewFactory::create() { return std::make_shared<HouseholdViewHolder>(); }

std::shared_ptr<FamilyInviteViewFactory> AppKitHouseholdViewFactory::familyInviteViewFactory() {
  return std::make_shared<AppKitFamilyInviteViewFactory>();
}

std::shared_ptr<JoinFamilyViewFactory> AppKitHouseholdViewFactory::joinFamilyViewFactory() {
  return std::make_shared<AppKitJoinFamilyViewFactory>();
}

std::shared_ptr<FamilyInviteView> AppKitFamilyInviteViewFactory::create() {
  // Shared ownership is required, because the invite holder calls shared_from_this in makeNSView.
  return std::make_shared<FamilyInviteViewHolder>();
}

std::shared_ptr<JoinFamilyView> AppKitJoinFamilyViewFactory::create() {
  return std::make_shared<JoinFamilyViewHolder>();
}

}  // namespace pelmora
