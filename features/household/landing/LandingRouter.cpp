/*
 * Attaches and detaches the login and sign-up children through their ChildRoute members. Each
 * child is built with this router's interactor as its listener, and its view is embedded in the
 * landing view as it is attached. On detach, the landing view hides the form.
 */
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
  // routeTo takes a factory that builds the child with the interactor as its LoginListener, and a
  // callback that embeds the child's view.
  login_.routeTo(
      *this, [this] { return loginBuilder_->build(interactor()); },
      [this](LoginRouting& child) {
        // dynamic_pointer_cast yields null if the child's view is not a LoginViewControllable.
        viewController()->showLogin(std::dynamic_pointer_cast<LoginViewControllable>(child.viewControllable()));
      });
}

void LandingRouter::routeAwayFromLogin() {
  // The hide callback removes the form from the landing view as the child is detached.
  login_.routeAway(*this, [this] { viewController()->hideLogin(); });
}

void LandingRouter::routeToSignUp() {
  signUp_.routeTo(
      *this, [this] { return signUpBuilder_->build(interactor()); },
      [this](SignUpRouting& child) {
        // dynamic_pointer_cast yields null if the child's view is not a SignUpViewControllable.
        viewController()->showSignUp(std::dynamic_pointer_cast<SignUpViewControllable>(child.viewControllable()));
      });
}

void LandingRouter::routeAwayFromSignUp() {
  signUp_.routeAway(*this, [this] { viewController()->hideSignUp(); });
}

}  // namespace pelmora
