#include "features/planner/editgroceryitem/EditGroceryItemInteractor.h"

#include <exception>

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
void EditGroceryItemInteractor::willResignActive() { busy_ = false; }

void EditGroceryItemInteractor::save(const std::string& name, const std::string& quantity) {
  if (!isActive() || busy_) return;
  busy_ = true;
  // The whole item goes out, with the mark the form was opened with, so saving never changes it.
  activeScope().launch(run(groceriesService_->update(itemId_, name, quantity, checked_)));
}

void EditGroceryItemInteractor::deleteItem() {
  if (!isActive() || busy_) return;
  busy_ = true;
  activeScope().launch(run(groceriesService_->deleteItem(itemId_)));
}

void EditGroceryItemInteractor::cancel() { finish(); }

Task<void> EditGroceryItemInteractor::run(Task<void> request) {
  try {
    co_await std::move(request);
  } catch (const std::exception&) {
    // The form shows no error: it stays open as it was.
    busy_ = false;
    co_return;
  }
  busy_ = false;
  finish();
}

void EditGroceryItemInteractor::finish() {
  auto target = listener();
  if (!target) return;
  target->didFinishEditItem(std::static_pointer_cast<EditGroceryItemInteractor>(shared_from_this()));
}

}  // namespace pelmora
