/*
 * Builds the add-grocery-item unit: the component takes the view factory and groceries service
 * from the dependency, and build makes the view, presenter, interactor and router and links them.
 */
#include "features/planner/addgroceryitem/AddGroceryItemBuilder.h"

#include "features/planner/addgroceryitem/AddGroceryItemInteractor.h"
#include "features/planner/addgroceryitem/AddGroceryItemPresenter.h"
#include "features/planner/addgroceryitem/AddGroceryItemRouter.h"

namespace pelmora {

AddGroceryItemComponent::AddGroceryItemComponent(std::shared_ptr<AddGroceryItemDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->addGroceryItemViewFactory()),
      groceriesService_(this->dependency()->groceriesService()) {}

std::shared_ptr<AddGroceryItemRouting> AddGroceryItemBuilder::build(std::weak_ptr<AddGroceryItemListener> listener) {
  auto component = std::make_shared<AddGroceryItemComponent>(dependency());
  std::shared_ptr<AddGroceryItemView> view = component->viewFactory()->create();
  auto presenter = std::make_shared<AddGroceryItemPresenter>(view);
  // Unlike the calendar unit, no clock is passed: the interactor needs only the presenter and the
  // service.
  auto interactor = std::make_shared<AddGroceryItemInteractor>(presenter, component->groceriesService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<AddGroceryItemRouter>(interactor, view);
  // The interactor keeps the router only as a weak pointer, so this link forms no ownership cycle.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
