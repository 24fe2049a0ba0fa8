#include "desktop/screens/groceryforms/AddGroceryItemViewHolder.h"

#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"

namespace pelmora {

AddGroceryItemViewHolder::AddGroceryItemViewHolder()
    : GroceryItemForm(QStringLiteral("e.g. Milk"), QStringLiteral("e.g. 2 gal")) {}

// The placeholder is the fields' own; the model brings only a refusal to draw.
void AddGroceryItemViewHolder::renderAddGroceryItem(const AddGroceryItemViewModel& viewModel) {
  error_.render(viewModel.errorMessage);
}

QWidget* AddGroceryItemViewHolder::form() {
  return form_.get([this] { return modalForm({error_.label(), fields_.name(), fields_.quantity()}); });
}

}  // namespace pelmora
