/*
 * Renders the edit item view from one stored view model: present replaces the model, so any
 * refusal goes, while presentError changes only the message.
 */
#include "features/planner/editgroceryitem/EditGroceryItemPresenter.h"

namespace pelmora {

void EditGroceryItemPresenter::present(const std::string& name, const std::string& quantity) {
  // Starting from nullopt means a new presentation of the fields takes away any refusal shown.
  render(EditGroceryItemViewModel{name, quantity, std::nullopt});
}

void EditGroceryItemPresenter::presentError(const std::optional<std::string>& message) {
  // The same message twice, or clearing when none is shown, renders nothing.
  if (viewModel_.errorMessage == message) return;
  EditGroceryItemViewModel next = viewModel_;
  next.errorMessage = message;
  render(std::move(next));
}

void EditGroceryItemPresenter::render(EditGroceryItemViewModel next) {
  viewModel_ = std::move(next);
  view()->renderEditGroceryItem(viewModel_);
}

// Taps are forwarded unchanged to the listener.
void EditGroceryItemPresenter::didTapSave(const std::string& name, const std::string& quantity) {
  forward(&EditGroceryItemPresentableListener::save, name, quantity);
}

void EditGroceryItemPresenter::didTapDelete() { forward(&EditGroceryItemPresentableListener::deleteItem); }

void EditGroceryItemPresenter::didTapCancel() { forward(&EditGroceryItemPresentableListener::cancel); }

}  // namespace pelmora
