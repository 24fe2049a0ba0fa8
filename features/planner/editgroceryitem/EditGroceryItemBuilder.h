/*
 * Declares the component that hands the edit form its view factory and groceries service, and the
 * builder that makes one form per build call.
 */
#pragma once

#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"

#include <memory>
#include <string>

namespace pelmora {

// Holds copies of the dependency's factory and service; the getters return references to them.
class EditGroceryItemComponent final : public Component<EditGroceryItemDependency> {
 public:
  explicit EditGroceryItemComponent(std::shared_ptr<EditGroceryItemDependency> dependency);

  const std::shared_ptr<EditGroceryItemViewFactory>& viewFactory() const { return viewFactory_; }
  const std::shared_ptr<GroceriesServiceInterface>& groceriesService() const { return groceriesService_; }

 private:
  std::shared_ptr<EditGroceryItemViewFactory> viewFactory_;
  std::shared_ptr<GroceriesServiceInterface> groceriesService_;
};

class EditGroceryItemBuilder final : public Builder<EditGroceryItemDependency>, public EditGroceryItemBuildable {
 public:
  using Builder::Builder;

  // name, quantity, checked and version are the item's snapshot; the form shows name and quantity,
  // and a save sends checked back unchanged.
  std::shared_ptr<EditGroceryItemRouting> build(std::weak_ptr<EditGroceryItemListener> listener, const std::string& id,
                                                const std::string& name, const std::string& quantity, bool checked,
                                                std::int64_t version) override;
};

}  // namespace pelmora
