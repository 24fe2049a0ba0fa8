/*
 * Declares the root router, which builds and shows the landing, main and join pages for the root
 * interactor through the RootRouting calls.
 */
#pragma once

#include "features/household/root/RootContracts.h"
#include "features/support/ChildRoute.h"
#include "ribs/Router.h"

namespace pelmora {

class RootRouter final : public LaunchRouter<RootInteractable, RootViewControllable>, public RootRouting {
 public:
  RootRouter(std::shared_ptr<RootInteractable> interactor, std::shared_ptr<RootViewControllable> view,
             std::shared_ptr<LandingBuildable> landingBuilder, std::shared_ptr<MainBuildable> mainBuilder,
             std::shared_ptr<JoinFamilyBuildable> joinBuilder);

  void routeToLanding(const std::string& notice) override;
  void routeAwayFromLanding() override;
  std::shared_ptr<MainActionableItem> routeToMain() override;
  void routeAwayFromMain() override;
  void routeToJoin(const RefusedInvite& refused) override;
  void routeAwayFromJoin() override;

 private:
  std::shared_ptr<LandingBuildable> landingBuilder_;
  std::shared_ptr<MainBuildable> mainBuilder_;
  std::shared_ptr<JoinFamilyBuildable> joinBuilder_;
  // There is one slot per child page; the root interactor's routing calls decide which of the
  // three are attached at a time.
  ChildRoute<LandingRouting> landing_;
  ChildRoute<MainRouting> main_;
  ChildRoute<JoinFamilyRouting> join_;
};

}  // namespace pelmora
