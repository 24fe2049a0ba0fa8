#include "features/planner/addgroceryitem/AddGroceryItemInteractor.h"

#include <exception>

namespace pelmora {

AddGroceryItemInteractor::AddGroceryItemInteractor(std::shared_ptr<AddGroceryItemPresentable> presenter,
                                                   std::shared_ptr<GroceriesServiceInterface> groceriesService)
    : PresentableInteractor(std::move(presenter)), groceriesService_(std::move(groceriesService)) {}

void AddGroceryItemInteractor::didBecomeActive() { presenter()->present(); }

// Deactivation cancels a running save; a later activation may save again.
void AddGroceryItemInteractor::willResignActive() { saving_ = false; }

void AddGroceryItemInteractor::save(const std::string& name, const std::string& quantity) {
  if (!isActive() || saving_) return;
  saving_ = true;
  activeScope().launch(saveTask(name, quantity));
}

void AddGroceryItemInteractor::cancel() { finish(); }

Task<void> AddGroceryItemInteractor::saveTask(std::string name, std::string quantity) {
  try {
    auto request = groceriesService_->add(std::move(name), std::move(quantity));
    co_await std::move(request);
  } catch (const std::exception&) {
    // The form shows no error: it stays open with what the user typed.
    saving_ = false;
    co_return;
  }
  saving_ = false;
  finish();
}

void AddGroceryItemInteractor::finish() {
  auto target = listener();
  if (!target) return;
  target->didFinishAddItem(std::static_pointer_cast<AddGroceryItemInteractor>(shared_from_this()));
}

}  // namespace pelmora
