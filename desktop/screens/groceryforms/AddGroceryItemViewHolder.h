#pragma once

#include "desktop/screens/groceryforms/GroceryItemForm.h"
#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"

namespace pelmora {

// The form of a new grocery item: its name and an optional quantity.
class AddGroceryItemViewHolder final : public GroceryItemForm<AddGroceryItemView, AddGroceryItemViewDelegate> {
 public:
  AddGroceryItemViewHolder();

  void renderAddGroceryItem(const AddGroceryItemViewModel& viewModel) override;

  QWidget* form() override;
};

}  // namespace pelmora
