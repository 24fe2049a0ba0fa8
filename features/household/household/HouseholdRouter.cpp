/*
 * Shows and hides the household page's invite and join children. Each routeTo builds the child
 * with the household interactor as its listener and puts the child's view into the household view.
 * Each routeAway takes that view out again through the matching ChildRoute slot.
 */
#include "features/household/household/HouseholdRouter.h"

namespace pelmora {

HouseholdRouter::HouseholdRouter(std::shared_ptr<HouseholdInteractable> interactor,
                                 std::shared_ptr<HouseholdViewControllable> view,
                                 std::shared_ptr<FamilyInviteBuildable> inviteBuilder,
                                 std::shared_ptr<JoinFamilyBuildable> joinBuilder)
    : ViewableRouter(std::move(interactor), std::move(view)),
      inviteBuilder_(std::move(inviteBuilder)),
      joinBuilder_(std::move(joinBuilder)) {}

void HouseholdRouter::routeToInvite() {
  // The interactor passed to build is the one that receives didFinishInvite, which in turn calls
  // routeAwayFromInvite.
  invite_.routeTo(
      *this, [this] { return inviteBuilder_->build(interactor()); },
      [this](FamilyInviteRouting& child) { viewController()->showInvite(child.familyInviteViewControllable()); });
}

void HouseholdRouter::routeAwayFromInvite() {
  invite_.routeAway(*this, [this] { viewController()->hideInvite(); });
}

void HouseholdRouter::routeToJoin() {
  // The join child reports both didJoinFamily and didCancelJoin to the interactor, and both lead
  // back to routeAwayFromJoin.
  join_.routeTo(
      *this, [this] { return joinBuilder_->build(interactor()); },
      [this](JoinFamilyRouting& child) { viewController()->showJoin(child.joinFamilyViewControllable()); });
}

void HouseholdRouter::routeAwayFromJoin() {
  join_.routeAway(*this, [this] { viewController()->hideJoin(); });
}

}  // namespace pelmora
