/*
 * Builds the landing page unit. Through its component it also supplies the login and sign-up
 * builders the landing router is given: the component hands those builders itself as their
 * dependency, along with view factories taken from the landing view factory.
 */
#include "features/household/landing/LandingBuilder.h"

#include "features/household/landing/LandingInteractor.h"
#include "features/household/landing/LandingPresenter.h"
#include "features/household/landing/LandingRouter.h"
#include "features/household/login/LoginBuilder.h"
#include "features/household/signup/SignUpBuilder.h"

namespace pelmora {

LandingComponent::LandingComponent(std::shared_ptr<LandingDependency> dependency)
    : Component(std::move(dependency)),
      landingViewFactory_(this->dependency()->landingViewFactory()),
      authService_(this->dependency()->authService()) {}

// Login and sign-up views come from the landing view factory, so the one factory the dependency
// provides covers all three pages.
std::shared_ptr<LoginViewFactory> LandingComponent::loginViewFactory() const {
  return landingViewFactory_->loginViewFactory();
}

std::shared_ptr<SignUpViewFactory> LandingComponent::signUpViewFactory() const {
  return landingViewFactory_->signUpViewFactory();
}

// shared_from_this needs the component to be owned by a shared_ptr, as build's make_shared does;
// each child builder then keeps it alive.
std::shared_ptr<LoginBuildable> LandingComponent::loginBuilder() {
  return std::make_shared<LoginBuilder>(shared_from_this());
}

std::shared_ptr<SignUpBuildable> LandingComponent::signUpBuilder() {
  return std::make_shared<SignUpBuilder>(shared_from_this());
}

std::shared_ptr<LandingRouting> LandingBuilder::build(std::weak_ptr<LandingListener> listener,
                                                      const std::string& notice) {
  auto component = std::make_shared<LandingComponent>(dependency());
  std::shared_ptr<LandingView> view = component->landingViewFactory()->create();
  auto presenter = std::make_shared<LandingPresenter>(view);
  // The notice goes to the interactor unchanged.
  auto interactor = std::make_shared<LandingInteractor>(presenter, notice);
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router =
      std::make_shared<LandingRouter>(interactor, view, component->loginBuilder(), component->signUpBuilder());
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
