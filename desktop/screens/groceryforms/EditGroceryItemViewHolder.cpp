#include "desktop/screens/groceryforms/EditGroceryItemViewHolder.h"

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "desktop/screens/shared/FullWidthRow.h"

namespace pelmora {

EditGroceryItemViewHolder::EditGroceryItemViewHolder() : fields_(QString(), QString()) {}

void EditGroceryItemViewHolder::renderEditGroceryItem(const EditGroceryItemViewModel& viewModel) {
  shownName_.apply(fields_.name()->input()->field(), viewModel.name);
  shownQuantity_.apply(fields_.quantity()->input()->field(), viewModel.quantity);
}

TamselButton* EditGroceryItemViewHolder::deleteButton() {
  return deleteButton_.get([this] {
    std::weak_ptr<EditGroceryItemViewHolder> weak = weak_from_this();
    return new TamselButton(QStringLiteral("Delete item"), TamselButtonVariant::destructive, TamselSize::large, true,
                            [weak] {
                              auto self = weak.lock();
                              auto target = self ? self->delegate() : nullptr;
                              if (target) {
                                target->didTapDelete();
                              }
                            });
  });
}

QWidget* EditGroceryItemViewHolder::form() {
  return form_.get([this] { return modalForm({fields_.name(), fields_.quantity(), fullWidthRow(deleteButton())}); });
}

void EditGroceryItemViewHolder::save() { fields_.sendSave(delegate()); }

void EditGroceryItemViewHolder::cancel() {
  if (auto target = delegate()) {
    target->didTapCancel();
  }
}

}  // namespace pelmora
