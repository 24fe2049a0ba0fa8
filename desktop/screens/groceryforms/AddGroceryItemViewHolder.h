#pragma once

#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/groceryforms/GroceryItemFields.h"
#include "ribs/WeakListener.h"
#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"

#include <memory>

namespace pelmora {

// The form of a new grocery item: its name and an optional quantity. The groceries screen shows it
// as a page whose "Save" calls save() and whose "Cancel" calls cancel().
class AddGroceryItemViewHolder final : public AddGroceryItemView, public NSViewRenderable {
 public:
  AddGroceryItemViewHolder();

  std::shared_ptr<AddGroceryItemViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<AddGroceryItemViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderAddGroceryItem(const AddGroceryItemViewModel& viewModel) override;

  QWidget* makeNSView() override { return form(); }
  QWidget* form();
  void save();
  void cancel();
  FormErrorLine& errorLine() { return error_; }

  GroceryItemFields& fields() { return fields_; }

 private:
  WeakListener<AddGroceryItemViewDelegate> delegate_;
  GroceryItemFields fields_;
  OwnedView<QWidget> form_;
  FormErrorLine error_;
};

}  // namespace pelmora
