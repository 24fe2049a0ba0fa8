/*
 * Builds the side menu unit. It creates the view from the factory, then the presenter, interactor
 * and router. It links each part back to the part that drives it: interactor to listener,
 * presenter to interactor, view to presenter, interactor to router. The returned router holds the
 * interactor and the view, so the caller's reference keeps the unit alive.
 */
#include "features/household/sidemenu/SideMenuBuilder.h"

#include "features/household/sidemenu/SideMenuInteractor.h"
#include "features/household/sidemenu/SideMenuPresenter.h"
#include "features/household/sidemenu/SideMenuRouter.h"

namespace pelmora {

std::shared_ptr<SideMenuRouting> SideMenuBuilder::build(std::weak_ptr<SideMenuListener> listener) {
  // A new component is made for each build, so the view factory is looked up again every time.
  auto component = std::make_shared<SideMenuComponent>(dependency());
  std::shared_ptr<SideMenuView> view = component->viewFactory()->create();
  auto presenter = std::make_shared<SideMenuPresenter>(view);
  auto interactor = std::make_shared<SideMenuInteractor>(presenter);
  // The parent's listener arrives as a weak pointer, so the menu never keeps its parent alive.
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  // setDelegate takes a weak pointer, so the view does not own its presenter.
  view->setDelegate(presenter);
  auto router = std::make_shared<SideMenuRouter>(interactor, view);
  // The router reference is weak, so the caller holds the only strong owner of the router.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
