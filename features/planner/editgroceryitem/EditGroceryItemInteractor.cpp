#include "features/planner/editgroceryitem/EditGroceryItemInteractor.h"

namespace pelmora {

EditGroceryItemInteractor::EditGroceryItemInteractor(std::string itemId, std::string initialName,
                                                     std::string initialQuantity, bool checked,
                                                     std::shared_ptr<EditGroceryItemPresentable> presenter,
                                                     std::shared_ptr<GroceriesServiceInterface> groceriesService)
    : PresentableInteractor(std::move(presenter)),
      itemId_(std::move(itemId)),
      initialName_(std::move(initialName)),
      initialQuantity_(std::move(initialQuantity)),
      checked_(checked),
      groceriesService_(std::move(groceriesService)) {}

void EditGroceryItemInteractor::didBecomeActive() { presenter()->present(initialName_, initialQuantity_); }

// Deactivation cancels a running request; a later activation may send again.
void EditGroceryItemInteractor::willResignActive() {
  save_.reset();
  delete_.reset();
}

void EditGroceryItemInteractor::save(const std::string& name, const std::string& quantity) {
  if (!isActive() || !save_.begin()) return;
  // The whole item goes out, with the mark the form was opened with, so saving never changes it.
  auto update = groceriesService_->update(itemId_, name, quantity, checked_);
  activeScope().launch(save_.run(std::move(update), [this] { finishSave(); }));
}

void EditGroceryItemInteractor::deleteItem() {
  if (!isActive() || !delete_.begin()) return;
  activeScope().launch(delete_.run(groceriesService_->deleteItem(itemId_), [this] { finish(); }));
}

void EditGroceryItemInteractor::cancel() { finish(); }

// A save that lands while a confirmed delete still runs leaves the closing to the delete: closing
// now would cancel it, and the user asked for the record to go.
void EditGroceryItemInteractor::finishSave() {
  if (delete_.running()) return;
  finish();
}

void EditGroceryItemInteractor::finish() {
  forward(&EditGroceryItemListener::didFinishEditItem,
          std::static_pointer_cast<EditGroceryItemInteractor>(shared_from_this()));
}

}  // namespace pelmora
