/*
 * Declares the household router. It holds the invite and join builders it was given and one
 * ChildRoute slot per child, on top of the generic router that holds the household interactor and
 * view.
 */
#pragma once

#include "features/household/household/HouseholdContracts.h"
#include "features/support/ChildRoute.h"
#include "ribs/Router.h"

#include <memory>

namespace pelmora {

class HouseholdRouter final : public ViewableRouter<HouseholdInteractable, HouseholdViewControllable>,
                              public HouseholdRouting {
 public:
  HouseholdRouter(std::shared_ptr<HouseholdInteractable> interactor, std::shared_ptr<HouseholdViewControllable> view,
                  std::shared_ptr<FamilyInviteBuildable> inviteBuilder,
                  std::shared_ptr<JoinFamilyBuildable> joinBuilder);

  // Hands out the same view the router was given, so the parent can place it.
  std::shared_ptr<HouseholdViewControllable> householdViewControllable() const override { return viewController(); }

  void routeToInvite() override;
  void routeAwayFromInvite() override;
  void routeToJoin() override;
  void routeAwayFromJoin() override;

 private:
  std::shared_ptr<FamilyInviteBuildable> inviteBuilder_;
  std::shared_ptr<JoinFamilyBuildable> joinBuilder_;
  // One slot per child, used only by its own routeTo and routeAway pair.
  ChildRoute<FamilyInviteRouting> invite_;
  ChildRoute<JoinFamilyRouting> join_;
};

}  // namespace pelmora
