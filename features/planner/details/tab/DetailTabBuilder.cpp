/*
 * Makes one tab unit: a fresh component for each build, then a view, presenter, interactor and
 * router wired to each other.
 */
#include "features/planner/details/tab/DetailTabBuilder.h"

#include "features/planner/details/tab/DetailTabInteractor.h"
#include "features/planner/details/tab/DetailTabPresenter.h"
#include "features/planner/details/tab/DetailTabRouter.h"

namespace pelmora {

DetailTabComponent::DetailTabComponent(std::shared_ptr<DetailTabDependency> dependency)
    : Component(std::move(dependency)), viewFactory_(this->dependency()->detailTabViewFactory()) {}

std::shared_ptr<DetailTabRouting> DetailTabBuilder::build(const Item& item, DetailTabKind kind) {
  // The component reads the view factory from the dependency once, when it is constructed.
  auto component = std::make_shared<DetailTabComponent>(dependency());
  auto view = component->detailTabViewFactory()->create();
  auto presenter = std::make_shared<DetailTabPresenter>(view);
  auto interactor = std::make_shared<DetailTabInteractor>(presenter, item, kind);
  presenter->setListener(interactor);
  // setDelegate and setRouter take weak pointers, so these links do not keep the presenter or the
  // router alive.
  view->setDelegate(presenter);
  auto router = std::make_shared<DetailTabRouter>(interactor, view);
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
