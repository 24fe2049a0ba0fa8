#include "desktop/screens/groceryforms/AddGroceryItemViewHolder.h"

#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"

namespace pelmora {

AddGroceryItemViewHolder::AddGroceryItemViewHolder()
    : fields_(QStringLiteral("e.g. Milk"), QStringLiteral("e.g. 2 gal")) {}

// The model carries nothing the form draws.
void AddGroceryItemViewHolder::renderAddGroceryItem(const AddGroceryItemViewModel& /*viewModel*/) {}

QWidget* AddGroceryItemViewHolder::form() {
  return form_.get([this] { return modalForm({fields_.name(), fields_.quantity()}); });
}

void AddGroceryItemViewHolder::save() { fields_.sendSave(delegate()); }

void AddGroceryItemViewHolder::cancel() { delegate_.forward(&AddGroceryItemViewDelegate::didTapCancel); }

}  // namespace pelmora
