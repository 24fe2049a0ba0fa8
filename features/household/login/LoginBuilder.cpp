/*
 * Builds the login unit from a LoginDependency, such as the landing component. The component
 * copies the auth service and the login view factory. build then wires the view, presenter,
 * interactor and router, and returns the router.
 */
#include "features/household/login/LoginBuilder.h"

#include "features/household/login/LoginInteractor.h"
#include "features/household/login/LoginPresenter.h"
#include "features/household/login/LoginRouter.h"

namespace pelmora {

LoginComponent::LoginComponent(std::shared_ptr<LoginDependency> dependency)
    : Component(std::move(dependency)),
      authService_(this->dependency()->authService()),
      loginViewFactory_(this->dependency()->loginViewFactory()) {}

std::shared_ptr<LoginRouting> LoginBuilder::build(std::weak_ptr<LoginListener> listener) {
  auto component = std::make_shared<LoginComponent>(dependency());
  std::shared_ptr<LoginView> view = component->loginViewFactory()->create();
  auto presenter = std::make_shared<LoginPresenter>(view);
  auto interactor = std::make_shared<LoginInteractor>(presenter, component->authService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  // setDelegate takes a weak_ptr, so the view does not keep the presenter alive.
  view->setDelegate(presenter);
  auto router = std::make_shared<LoginRouter>(interactor, view);
  // The interactor keeps only a weak router, so the caller must hold the returned router.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
