/*
 * Runs the add-grocery-item form. On Save it sends the name and quantity to the groceries service
 * as a single request, which closes the form on success or shows the refusal. Cancel closes the
 * form at once.
 */
#include "features/planner/addgroceryitem/AddGroceryItemInteractor.h"

namespace pelmora {

AddGroceryItemInteractor::AddGroceryItemInteractor(std::shared_ptr<AddGroceryItemPresentable> presenter,
                                                   std::shared_ptr<GroceriesServiceInterface> groceriesService)
    : PresentableInteractor(std::move(presenter)), groceriesService_(std::move(groceriesService)) {}

void AddGroceryItemInteractor::didBecomeActive() { presenter()->present(); }

// Deactivation cancels a running save; a later activation may save again.
void AddGroceryItemInteractor::willResignActive() { save_.reset(); }

void AddGroceryItemInteractor::save(const std::string& name, const std::string& quantity) {
  // A save while inactive, or one that save_.begin() declines, is dropped without any message.
  if (!isActive() || !save_.begin()) return;
  // The last refusal is cleared before a new try.
  presenter()->presentError(std::nullopt);
  activeScope().launch(save_.run(
      groceriesService_->add(name, quantity), [this] { finish(); },
      [this](const std::string& reason) { presenter()->presentError(reason); }));
}

void AddGroceryItemInteractor::cancel() { finish(); }

void AddGroceryItemInteractor::finish() {
  forward(&AddGroceryItemListener::didFinishAddItem,
          std::static_pointer_cast<AddGroceryItemInteractor>(shared_from_this()));
}

}  // namespace pelmora
