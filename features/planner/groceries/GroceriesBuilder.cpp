/*
 * Builds the groceries tab. Its component makes one GroceriesService over the authenticated API
 * client and serves as the dependency of both the add and edit forms, passing on their view
 * factories from the tab's own view factory. build wires view, presenter, interactor and router,
 * and gives the router a builder for each form.
 */
#include "features/planner/groceries/GroceriesBuilder.h"

#include "features/planner/addgroceryitem/AddGroceryItemBuilder.h"
#include "features/planner/editgroceryitem/EditGroceryItemBuilder.h"
#include "features/planner/groceries/GroceriesInteractor.h"
#include "features/planner/groceries/GroceriesPresenter.h"
#include "features/planner/groceries/GroceriesRouter.h"
#include "services/groceries/GroceriesService.h"

namespace pelmora {

GroceriesComponent::GroceriesComponent(std::shared_ptr<GroceriesDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->groceriesViewFactory()),
      groceriesService_(std::make_shared<GroceriesService>(this->dependency()->authenticatedApiClient())) {}

// Both child view factories come from the tab's view factory.
std::shared_ptr<AddGroceryItemViewFactory> GroceriesComponent::addGroceryItemViewFactory() const {
  return viewFactory_->addGroceryItemViewFactory();
}

std::shared_ptr<EditGroceryItemViewFactory> GroceriesComponent::editGroceryItemViewFactory() const {
  return viewFactory_->editGroceryItemViewFactory();
}

// shared_from_this needs the component to be owned by a shared_ptr, as build's make_shared does;
// the child builders then hold the component, and with it the service.
std::shared_ptr<AddGroceryItemBuildable> GroceriesComponent::addBuilder() {
  return std::make_shared<AddGroceryItemBuilder>(shared_from_this());
}

std::shared_ptr<EditGroceryItemBuildable> GroceriesComponent::editBuilder() {
  return std::make_shared<EditGroceryItemBuilder>(shared_from_this());
}

std::shared_ptr<GroceriesRouting> GroceriesBuilder::build(std::weak_ptr<GroceriesListener> listener) {
  auto component = std::make_shared<GroceriesComponent>(dependency());
  std::shared_ptr<GroceriesView> view = component->viewFactory()->create();
  auto presenter = std::make_shared<GroceriesPresenter>(view);
  // The tab's interactor gets the same service the child forms will get.
  auto interactor = std::make_shared<GroceriesInteractor>(presenter, component->groceriesService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto addBuilder = component->addBuilder();
  auto editBuilder = component->editBuilder();
  // The router holds both child builders for making the forms later.
  auto router = std::make_shared<GroceriesRouter>(interactor, view, std::move(addBuilder), std::move(editBuilder));
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
