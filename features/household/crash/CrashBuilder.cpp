/*
 * Wires one crash unit in order: the view from the dependency's factory, a presenter over the
 * view, an interactor over the presenter, then a router over interactor and view.
 */
#include "features/household/crash/CrashBuilder.h"

#include "features/household/crash/CrashInteractor.h"
#include "features/household/crash/CrashPresenter.h"
#include "features/household/crash/CrashRouter.h"

namespace pelmora {

std::shared_ptr<CrashRouting> CrashBuilder::build(std::weak_ptr<CrashListener> listener) {
  auto component = std::make_shared<CrashComponent>(dependency());
  std::shared_ptr<CrashView> view = component->viewFactory()->create();
  auto presenter = std::make_shared<CrashPresenter>(view);
  auto interactor = std::make_shared<CrashInteractor>(presenter);
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<CrashRouter>(interactor, view);
  // The interactor keeps the router only weakly, so the caller must hold the returned router.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
