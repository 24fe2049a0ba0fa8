#pragma once

#include "features/planner/groceries/GroceriesContracts.h"

namespace pelmora {

// The groceries tab's factories: a new holder on every create(), new factories for the forms.
class AppKitGroceriesViewFactory final : public GroceriesViewFactory {
 public:
  std::shared_ptr<GroceriesView> create() override;
  std::shared_ptr<AddGroceryItemViewFactory> addGroceryItemViewFactory() override;
  std::shared_ptr<EditGroceryItemViewFactory> editGroceryItemViewFactory() override;
};

class AppKitAddGroceryItemViewFactory final : public AddGroceryItemViewFactory {
 public:
  std::shared_ptr<AddGroceryItemView> create() override;
};

class AppKitEditGroceryItemViewFactory final : public EditGroceryItemViewFactory {
 public:
  std::shared_ptr<EditGroceryItemView> create() override;
};

}  // namespace pelmora
