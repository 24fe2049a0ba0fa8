/*
 * Forwards each view gesture to the listener method of the same meaning, and applies a notice only
 * when it differs from the one shown.
 */
#include "features/planner/groceries/GroceriesPresenter.h"

namespace pelmora {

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

void GroceriesPresenter::presentNotice(const std::optional<std::string>& message) {
  // Every check takes an old notice away; most have none to take.
  if (viewModel().notice == message) return;
  // For example, a check pressed while no notice is shown sends an empty notice; the comparison
  // above finds it equal, and nothing is changed.
  change([&message](GroceriesViewModel& next) { next.notice = message; });
}

}  // namespace pelmora
