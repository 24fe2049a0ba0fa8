#include "features/planner/groceries/GroceriesInteractor.h"

#include "features/support/FailureText.h"

#include <algorithm>
#include <exception>

namespace pelmora {

namespace {
constexpr const char* kLoadFailed = "Couldn't load your list.";
constexpr const char* kUpdateFailed = "Couldn't update the item.";
constexpr const char* kDeleteFailed = "Couldn't delete the item.";
constexpr const char* kClearCompletedFailed = "Couldn't clear completed items.";
constexpr const char* kClearAllFailed = "Couldn't clear the list.";
constexpr const char* kRefreshFailed = "Couldn't refresh.";

const GroceryItem* findItem(const std::vector<GroceryItem>& items, const std::string& id) {
  auto found = std::find_if(items.begin(), items.end(), [&](const GroceryItem& item) { return item.id == id; });
  return found == items.end() ? nullptr : &*found;
}
}  // namespace

GroceriesInteractor::GroceriesInteractor(std::shared_ptr<GroceriesPresentable> presenter,
                                         std::shared_ptr<GroceriesServiceInterface> groceriesService)
    : PresentableInteractor(std::move(presenter)), groceriesService_(std::move(groceriesService)) {}

void GroceriesInteractor::didBecomeActive() { load(); }

void GroceriesInteractor::retry() { load(); }

void GroceriesInteractor::load() {
  if (!isActive()) return;
  presenter()->presentLoading();
  activeScope().launch(loadTask());
}

void GroceriesInteractor::addItem() {
  if (auto routing = router()) routing->routeToAddItem();
}

void GroceriesInteractor::editItem(const std::string& id) {
  const GroceryItem* found = findItem(items_, id);
  if (!found) return;
  // A copy: opening the form runs code that must not depend on the list staying as it is.
  GroceryItem item = *found;
  if (auto routing = router()) routing->routeToEditItem(item);
}

void GroceriesInteractor::toggleItem(const std::string& id) {
  if (!isActive()) return;
  const GroceryItem* found = findItem(items_, id);
  if (!found) return;
  GroceryItem changed = *found;
  changed.checked = !changed.checked;
  for (GroceryItem& item : items_) {
    if (item.id == id) item = changed;
  }
  // The new mark shows before the request leaves.
  presenter()->present(items_);
  activeScope().launch(updateTask(std::move(changed)));
}

void GroceriesInteractor::deleteItem(const std::string& id) {
  changeThenReload(groceriesService_->deleteItem(id), kDeleteFailed);
}

void GroceriesInteractor::clearCompleted() {
  changeThenReload(groceriesService_->clearCompleted(), kClearCompletedFailed);
}

void GroceriesInteractor::clearAll() { changeThenReload(groceriesService_->clearAll(), kClearAllFailed); }

void GroceriesInteractor::changeThenReload(Task<void> change, std::string fallback) {
  if (!isActive()) return;
  presenter()->presentLoading();
  activeScope().launch(changeTask(std::move(change), std::move(fallback)));
}

void GroceriesInteractor::refresh() {
  if (!isActive()) return;
  presenter()->presentRefreshing(true);
  activeScope().launch(refreshTask());
}

void GroceriesInteractor::didFinishAddItem(std::shared_ptr<AddGroceryItemInteractable>) {
  if (auto routing = router()) routing->routeAwayFromAddItem();
  load();
}

void GroceriesInteractor::didFinishEditItem(std::shared_ptr<EditGroceryItemInteractable>) {
  if (auto routing = router()) routing->routeAwayFromEditItem();
  load();
}

Task<void> GroceriesInteractor::fetchAndShow() {
  auto fetch = groceriesService_->fetch();
  items_ = co_await std::move(fetch);
  presenter()->hideLoading();
  presenter()->present(items_);
}

Task<void> GroceriesInteractor::loadTask() {
  try {
    auto steps = fetchAndShow();
    co_await std::move(steps);
  } catch (const std::exception&) {
    presenter()->presentError(failureText(std::current_exception(), kLoadFailed));
  }
}

Task<void> GroceriesInteractor::changeTask(Task<void> change, std::string fallback) {
  try {
    co_await std::move(change);
    auto steps = fetchAndShow();
    co_await std::move(steps);
  } catch (const std::exception&) {
    presenter()->presentError(failureText(std::current_exception(), fallback));
  }
}

Task<void> GroceriesInteractor::updateTask(GroceryItem changed) {
  try {
    auto update = groceriesService_->update(changed.id, changed.name, changed.quantity, changed.checked);
    co_await std::move(update);
  } catch (const std::exception&) {
    // Only this change is taken back, in the list as it is now: a change that succeeded meanwhile
    // stays, and an item removed meanwhile does not come back.
    for (GroceryItem& item : items_) {
      if (item.id == changed.id) item.checked = !changed.checked;
    }
    presenter()->present(items_);
    presenter()->presentError(failureText(std::current_exception(), kUpdateFailed));
  }
}

Task<void> GroceriesInteractor::refreshTask() {
  try {
    auto fetch = groceriesService_->fetch();
    items_ = co_await std::move(fetch);
    presenter()->present(items_);
    presenter()->presentRefreshing(false);
  } catch (const std::exception&) {
    presenter()->presentError(failureText(std::current_exception(), kRefreshFailed));
  }
}

}  // namespace pelmora
