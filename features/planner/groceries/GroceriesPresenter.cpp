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

void GroceriesPresenter::didTapAddItem() {
  if (auto target = listener()) target->addItem();
}

void GroceriesPresenter::didToggleItem(const std::string& id) {
  if (auto target = listener()) target->toggleItem(id);
}

void GroceriesPresenter::didTapItem(const std::string& id) {
  if (auto target = listener()) target->editItem(id);
}

void GroceriesPresenter::didDeleteItem(const std::string& id) {
  if (auto target = listener()) target->deleteItem(id);
}

void GroceriesPresenter::didClearCompleted() {
  if (auto target = listener()) target->clearCompleted();
}

void GroceriesPresenter::didClearAll() {
  if (auto target = listener()) target->clearAll();
}

void GroceriesPresenter::didPullToRefresh() {
  if (auto target = listener()) target->refresh();
}

void GroceriesPresenter::didTapRetry() {
  if (auto target = listener()) target->retry();
}

}  // namespace pelmora
