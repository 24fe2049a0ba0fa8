/*
 * Builds the sign-up unit. The component reads the auth service and the view factory from the
 * dependency once, when it is constructed. build wires view, presenter, interactor and router in
 * the same order as the other units and returns the router, which holds the interactor and the
 * view.
 */
#include "features/household/signup/SignUpBuilder.h"

#include "features/household/signup/SignUpInteractor.h"
#include "features/household/signup/SignUpPresenter.h"
#include "features/household/signup/SignUpRouter.h"

namespace pelmora {

SignUpComponent::SignUpComponent(std::shared_ptr<SignUpDependency> dependency)
    : Component(std::move(dependency)),
      authService_(this->dependency()->authService()),
      signUpViewFactory_(this->dependency()->signUpViewFactory()) {}

std::shared_ptr<SignUpRouting> SignUpBuilder::build(std::weak_ptr<SignUpListener> listener) {
  // The component is local to build, so it ends with the call; the auth service lives on through
  // the interactor's own copy.
  auto component = std::make_shared<SignUpComponent>(dependency());
  std::shared_ptr<SignUpView> view = component->signUpViewFactory()->create();
  auto presenter = std::make_shared<SignUpPresenter>(view);
  // The interactor receives its own shared_ptr copy of the auth service.
  auto interactor = std::make_shared<SignUpInteractor>(presenter, component->authService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<SignUpRouter>(interactor, view);
  // The router reference is weak, so the caller holds the only strong owner of the router.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
