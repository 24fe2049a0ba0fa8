#include "features/planner/groceries/GroceriesPresenter.h"

namespace pelmora {

void GroceriesPresenter::render(GroceriesViewModel next) {
  viewModel_ = std::move(next);
  view()->renderGroceries(viewModel_);
}

void GroceriesPresenter::presentLoading() {
  GroceriesViewModel next = viewModel_;
  next.isLoading = true;
  next.errorMessage.reset();
  render(std::move(next));
}

void GroceriesPresenter::hideLoading() {
  GroceriesViewModel next = viewModel_;
  next.isLoading = false;
  render(std::move(next));
}

void GroceriesPresenter::present(const std::vector<GroceryItem>& items) {
  GroceriesViewModel next = viewModel_;
  next.items.clear();
  for (const GroceryItem& item : items) next.items.push_back(GroceryRow::of(item));
  next.errorMessage.reset();
  render(std::move(next));
}

void GroceriesPresenter::presentRefreshing(bool visible) {
  GroceriesViewModel next = viewModel_;
  next.isRefreshing = visible;
  render(std::move(next));
}

void GroceriesPresenter::presentError(const std::string& message) {
  GroceriesViewModel next = viewModel_;
  next.isLoading = false;
  next.isRefreshing = false;
  next.errorMessage = message;
  render(std::move(next));
}

void GroceriesPresenter::didTapAddItem() { forward(&GroceriesPresentableListener::addItem); }

void GroceriesPresenter::didToggleItem(const std::string& id) {
  forward(&GroceriesPresentableListener::toggleItem, id);
}

void GroceriesPresenter::didTapItem(const std::string& id) { forward(&GroceriesPresentableListener::editItem, id); }

void GroceriesPresenter::didDeleteItem(const std::string& id) {
  forward(&GroceriesPresentableListener::deleteItem, id);
}

void GroceriesPresenter::didClearCompleted() { forward(&GroceriesPresentableListener::clearCompleted); }

void GroceriesPresenter::didClearAll() { forward(&GroceriesPresentableListener::clearAll); }

void GroceriesPresenter::didPullToRefresh() { forward(&GroceriesPresentableListener::refresh); }

void GroceriesPresenter::didTapRetry() { forward(&GroceriesPresentableListener::retry); }

}  // namespace pelmora
