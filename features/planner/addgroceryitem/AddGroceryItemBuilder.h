/*
 * Declares the component that takes the add-item view factory and groceries service from its
 * dependency once, at construction, and the builder that makes the unit's router for a listener.
 */
#pragma once

#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"

#include <memory>

namespace pelmora {

class AddGroceryItemComponent final : public Component<AddGroceryItemDependency> {
 public:
  explicit AddGroceryItemComponent(std::shared_ptr<AddGroceryItemDependency> dependency);

  // Each getter returns a reference to the stored pointer; copy it to keep it past the component.
  const std::shared_ptr<AddGroceryItemViewFactory>& viewFactory() const { return viewFactory_; }
  const std::shared_ptr<GroceriesServiceInterface>& groceriesService() const { return groceriesService_; }

 private:
  std::shared_ptr<AddGroceryItemViewFactory> viewFactory_;
  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
};

class AddGroceryItemBuilder final : public Builder<AddGroceryItemDependency>, public AddGroceryItemBuildable {
 public:
  using Builder::Builder;

  std::shared_ptr<AddGroceryItemRouting> build(std::weak_ptr<AddGroceryItemListener> listener) override;
};

}  // namespace pelmora
