#include "features/household/landing/LandingRouter.h"

namespace pelmora {

LandingRouter::LandingRouter(std::shared_ptr<LandingInteractable> interactor,
                             std::shared_ptr<LandingViewControllable> view,
                             std::shared_ptr<LoginBuildable> loginBuilder,
                             std::shared_ptr<SignUpBuildable> signUpBuilder)
    : ViewableRouter(std::move(interactor), std::move(view)),
      loginBuilder_(std::move(loginBuilder)),
      signUpBuilder_(std::move(signUpBuilder)) {}

void LandingRouter::routeToLogin() {
  if (login_) return;
  login_ = loginBuilder_->build(interactor());
  viewController()->showLogin(std::dynamic_pointer_cast<LoginViewControllable>(login_->viewControllable()));
  attachChild(login_);
}

void LandingRouter::routeAwayFromLogin() {
  if (!login_) return;
  auto child = std::move(login_);
  login_.reset();
  detachChild(child);
  viewController()->hideLogin();
}

void LandingRouter::routeToSignUp() {
  if (signUp_) return;
  signUp_ = signUpBuilder_->build(interactor());
  viewController()->showSignUp(std::dynamic_pointer_cast<SignUpViewControllable>(signUp_->viewControllable()));
  attachChild(signUp_);
}

void LandingRouter::routeAwayFromSignUp() {
  if (!signUp_) return;
  auto child = std::move(signUp_);
  signUp_.reset();
  detachChild(child);
  viewController()->hideSignUp();
}

}  // namespace pelmora
