/*
 * Declares the groceries tab's component, which is also the dependency of both child forms, and
 * the builder of the tab.
 */
#pragma once

#include "features/planner/groceries/GroceriesContracts.h"

#include <memory>

namespace pelmora {

// Makes the tab's one groceries service and shares it with both forms.
class GroceriesComponent final : public Component<GroceriesDependency>,
                                 public AddGroceryItemDependency,
                                 public EditGroceryItemDependency,
                                 public std::enable_shared_from_this<GroceriesComponent> {
 public:
  explicit GroceriesComponent(std::shared_ptr<GroceriesDependency> dependency);

  const std::shared_ptr<GroceriesViewFactory>& viewFactory() const { return viewFactory_; }
  // Returns the one service this component made, for the tab and both forms.
  std::shared_ptr<GroceriesServiceInterface> groceriesService() const override { return groceriesService_; }
  std::shared_ptr<AddGroceryItemViewFactory> addGroceryItemViewFactory() const override;
  std::shared_ptr<EditGroceryItemViewFactory> editGroceryItemViewFactory() const override;
  // New builders on every call.
  std::shared_ptr<AddGroceryItemBuildable> addBuilder();
  std::shared_ptr<EditGroceryItemBuildable> editBuilder();

 private:
  std::shared_ptr<GroceriesViewFactory> viewFactory_;
  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
};

// Makes a new component, and with it a new service, on each build.
class GroceriesBuilder final : public Builder<GroceriesDependency>, public GroceriesBuildable {
 public:
  using Builder::Builder;

  std::shared_ptr<GroceriesRouting> build(std::weak_ptr<GroceriesListener> listener) override;
};

}  // namespace pelmora
