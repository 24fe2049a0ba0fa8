/*
 * Builds the grocery item edit form. The component reads the view factory and the groceries
 * service from its dependency once; build then makes a view, presenter, interactor and router and
 * links them so taps go view, presenter, interactor and finishing goes to the listener.
 */
#include "features/planner/editgroceryitem/EditGroceryItemBuilder.h"

#include "features/planner/editgroceryitem/EditGroceryItemInteractor.h"
#include "features/planner/editgroceryitem/EditGroceryItemPresenter.h"
#include "features/planner/editgroceryitem/EditGroceryItemRouter.h"

namespace pelmora {

// Both are read here, so a component keeps what the dependency returned when it was made.
EditGroceryItemComponent::EditGroceryItemComponent(std::shared_ptr<EditGroceryItemDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->editGroceryItemViewFactory()),
      groceriesService_(this->dependency()->groceriesService()) {}

std::shared_ptr<EditGroceryItemRouting> EditGroceryItemBuilder::build(std::weak_ptr<EditGroceryItemListener> listener,
                                                                      const std::string& id, const std::string& name,
                                                                      const std::string& quantity, bool checked,
                                                                      std::int64_t version) {
  // A new component per build, so each form starts from fresh lookups of the factory and service.
  auto component = std::make_shared<EditGroceryItemComponent>(dependency());
  std::shared_ptr<EditGroceryItemView> view = component->viewFactory()->create();
  auto presenter = std::make_shared<EditGroceryItemPresenter>(view);
  // The item as the caller last showed it, including its version, which the interactor names in a
  // save and a delete.
  auto interactor = std::make_shared<EditGroceryItemInteractor>(id, name, quantity, checked, version, presenter,
                                                                component->groceriesService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  // The view's delegate is a weak_ptr, so the view holds no ownership of the presenter.
  view->setDelegate(presenter);
  auto router = std::make_shared<EditGroceryItemRouter>(interactor, view);
  // The interactor keeps only a weak_ptr to the router, so the returned shared_ptr is what keeps
  // the router alive.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
