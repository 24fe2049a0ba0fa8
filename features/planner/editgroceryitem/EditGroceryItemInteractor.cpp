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
      groceriesService_(std::move(groceriesService)),
      requests_([this] { finish(); }, [this](const std::string& reason) { this->presenter()->presentError(reason); }) {}

void EditGroceryItemInteractor::didBecomeActive() { presenter()->present(initialName_, initialQuantity_); }

// Deactivation cancels a running request; a later activation may send again.
void EditGroceryItemInteractor::willResignActive() { requests_.reset(); }

void EditGroceryItemInteractor::save(const std::string& name, const std::string& quantity) {
  if (!isActive() || !requests_.beginSave()) return;
  presenter()->presentError(std::nullopt);
  // The whole item goes out, with the mark the form was opened with, so saving never changes it.
  activeScope().launch(requests_.runSave(groceriesService_->update(itemId_, name, quantity, checked_)));
}

void EditGroceryItemInteractor::deleteItem() {
  if (!isActive() || !requests_.beginDelete()) return;
  presenter()->presentError(std::nullopt);
  activeScope().launch(requests_.runDelete(groceriesService_->deleteItem(itemId_)));
}

void EditGroceryItemInteractor::cancel() { finish(); }

void EditGroceryItemInteractor::finish() {
  forward(&EditGroceryItemListener::didFinishEditItem,
          std::static_pointer_cast<EditGroceryItemInteractor>(shared_from_this()));
}

}  // namespace pelmora
