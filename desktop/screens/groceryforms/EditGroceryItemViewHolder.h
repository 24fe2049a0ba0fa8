#pragma once

#include "desktop/kit/TamselButton.h"
#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/groceryforms/GroceryItemFields.h"
#include "ribs/WeakListener.h"
#include "desktop/screens/shared/RenderedText.h"
#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"

#include <memory>

namespace pelmora {

// The form of an existing grocery item: its name and quantity, and "Delete item". Shown by the
// groceries screen as a page whose "Save" calls save() and whose "Cancel" calls cancel().
class EditGroceryItemViewHolder final : public EditGroceryItemView,
                                        public NSViewRenderable,
                                        public std::enable_shared_from_this<EditGroceryItemViewHolder> {
 public:
  EditGroceryItemViewHolder();

  std::shared_ptr<EditGroceryItemViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<EditGroceryItemViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  // Fills each field only when the item's text changed since the last render: typing survives.
  void renderEditGroceryItem(const EditGroceryItemViewModel& viewModel) override;

  QWidget* makeNSView() override { return form(); }
  QWidget* form();
  void save();
  void cancel();
  FormErrorLine& errorLine() { return error_; }

  GroceryItemFields& fields() { return fields_; }
  TamselButton* deleteButton();

 private:
  WeakListener<EditGroceryItemViewDelegate> delegate_;
  GroceryItemFields fields_;
  RenderedText shownName_;
  RenderedText shownQuantity_;
  OwnedView<TamselButton> deleteButton_;
  OwnedView<QWidget> form_;
  FormErrorLine error_;
};

}  // namespace pelmora
