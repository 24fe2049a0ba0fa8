#pragma once

#include "desktop/kit/TamselButton.h"
#include "desktop/screens/groceryforms/GroceryItemForm.h"
#include "desktop/screens/shared/RenderedText.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"

#include <memory>

namespace pelmora {

// The form of an existing grocery item: its name and quantity, and "Delete item".
class EditGroceryItemViewHolder final : public GroceryItemForm<EditGroceryItemView, EditGroceryItemViewDelegate>,
                                        public std::enable_shared_from_this<EditGroceryItemViewHolder> {
 public:
  EditGroceryItemViewHolder();

  // Fills each field only when the item's text changed since the last render: typing survives.
  void renderEditGroceryItem(const EditGroceryItemViewModel& viewModel) override;

  QWidget* form() override;
  TamselButton* deleteButton();

 private:
  RenderedText shownName_;
  RenderedText shownQuantity_;
  OwnedView<TamselButton> deleteButton_;
};

}  // namespace pelmora
