/*
 * Holds the view model last shown and re-renders the view on each change. present starts a blank
 * form, presentError swaps only the error line, and the view's Save and Cancel taps go straight on
 * to the listener.
 */
#include "features/planner/addgroceryitem/AddGroceryItemPresenter.h"

namespace pelmora {

void AddGroceryItemPresenter::present() { render(AddGroceryItemViewModel{"", std::nullopt}); }

void AddGroceryItemPresenter::presentError(const std::optional<std::string>& message) {
  // A repeat of the same message, or clearing an error that is already absent, re-renders nothing.
  if (viewModel_.errorMessage == message) return;
  AddGroceryItemViewModel next = viewModel_;
  next.errorMessage = message;
  render(std::move(next));
}

void AddGroceryItemPresenter::render(AddGroceryItemViewModel next) {
  viewModel_ = std::move(next);
  view()->renderAddGroceryItem(viewModel_);
}

void AddGroceryItemPresenter::didTapSave(const std::string& name, const std::string& quantity) {
  forward(&AddGroceryItemPresentableListener::save, name, quantity);
}

void AddGroceryItemPresenter::didTapCancel() { forward(&AddGroceryItemPresentableListener::cancel); }

}  // namespace pelmora
