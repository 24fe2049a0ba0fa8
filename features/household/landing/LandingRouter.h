#pragma once

#include "features/household/landing/LandingContracts.h"
#include "features/support/ChildRoute.h"
#include "ribs/Router.h"

namespace pelmora {

// At most one form is attached at a time; the interactor closes one before opening the other.
class LandingRouter final : public ViewableRouter<LandingInteractable, LandingViewControllable>, public LandingRouting {
 public:
  LandingRouter(std::shared_ptr<LandingInteractable> interactor, std::shared_ptr<LandingViewControllable> view,
                std::shared_ptr<LoginBuildable> loginBuilder, std::shared_ptr<SignUpBuildable> signUpBuilder);

  void routeToLogin() override;
  void routeAwayFromLogin() override;
  void routeToSignUp() override;
  void routeAwayFromSignUp() override;

 private:
  std::shared_ptr<LoginBuildable> loginBuilder_;
  std::shared_ptr<SignUpBuildable> signUpBuilder_;
  ChildRoute<LoginRouting> login_;
  ChildRoute<SignUpRouting> signUp_;
};

}  // namespace pelmora
