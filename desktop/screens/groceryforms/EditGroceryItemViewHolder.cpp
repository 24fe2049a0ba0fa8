/*
 * Builds the form for editing an existing grocery item. It reuses the shared name and quantity
 * fields with empty placeholders, adds the refusal line and a destructive "Delete item" button,
 * and makes each widget once, on first use. Each render pushes the model's name, quantity and
 * error into those widgets.
 */
#include "desktop/screens/groceryforms/EditGroceryItemViewHolder.h"

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "desktop/screens/shared/FullWidthRow.h"
#include "desktop/screens/shared/HolderSupport.h"

namespace pelmora {

EditGroceryItemViewHolder::EditGroceryItemViewHolder() : GroceryItemForm(QString(), QString()) {}

void EditGroceryItemViewHolder::renderEditGroceryItem(const EditGroceryItemViewModel& viewModel) {
  // The field is reached through the shared fields object, which built it in its constructor, so a
  // render that comes before form() still has a field to fill.
  shownName_.apply(fields_.name()->input()->field(), viewModel.name);
  shownQuantity_.apply(fields_.quantity()->input()->field(), viewModel.quantity);
  error_.render(viewModel.errorMessage);
}

TamselButton* EditGroceryItemViewHolder::deleteButton() {
  // weak_from_this().lock() is empty unless a shared_ptr already owns this holder when the button
  // is first built.
  return deleteButton_.get([this] {
    return new TamselButton(
        QStringLiteral("Delete item"), TamselButtonVariant::destructive, TamselSize::large, true,
        delegateAction(weak_from_this().lock(), [](EditGroceryItemViewDelegate& d) { d.didTapDelete(); }));
  });
}

QWidget* EditGroceryItemViewHolder::form() {
  // Calling deleteButton() here builds the button if needed, so the page and the getter return the
  // same button.
  return form_.get([this] {
    return modalForm({error_.label(), fields_.name(), fields_.quantity(), fullWidthRow(deleteButton())});
  });
}

}  // namespace pelmora
