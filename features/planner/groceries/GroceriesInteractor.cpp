#include "features/planner/groceries/GroceriesInteractor.h"

#include "features/support/FailureText.h"
#include "services/api/ServiceError.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmora {

namespace {
constexpr const char* kLoadFailed = "Couldn't load your list.";
constexpr const char* kUpdateFailed = "Couldn't update the item.";
constexpr const char* kDeleteFailed = "Couldn't delete the item.";
constexpr const char* kClearCompletedFailed = "Couldn't clear completed items.";
constexpr const char* kClearAllFailed = "Couldn't clear the list.";
constexpr const char* kRefreshFailed = "Couldn't refresh.";
constexpr const char* kItemGone = "That item is no longer on the list.";
// How often a check is made again on an item that keeps changing under it before that is told.
constexpr int kCheckTries = 3;

// Sets the check mark of the item `id` (of every item with that id).
std::function<void(std::vector<GroceryItem>&)> markChecked(const std::string& id, bool checked) {
  return [id, checked](std::vector<GroceryItem>& items) {
    for (GroceryItem& item : items) {
      if (item.id == id) item.checked = checked;
    }
  };
}

// Takes the item `id` out of the list.
std::function<void(std::vector<GroceryItem>&)> withoutItem(const std::string& id) {
  return [id](std::vector<GroceryItem>& items) {
    std::erase_if(items, [&id](const GroceryItem& item) { return item.id == id; });
  };
}

const GroceryItem* findItem(const std::vector<GroceryItem>& items, const std::string& id) {
  auto found = std::find_if(items.begin(), items.end(), [&](const GroceryItem& item) { return item.id == id; });
  return found == items.end() ? nullptr : &*found;
}
}  // namespace

GroceriesInteractor::GroceriesInteractor(std::shared_ptr<GroceriesPresentable> presenter,
                                         std::shared_ptr<GroceriesServiceInterface> groceriesService)
    : PresentableInteractor(presenter),
      groceriesService_(std::move(groceriesService)),
      list_(
          *this, presenter, [service = groceriesService_] { return service->fetch(); }, kLoadFailed, kRefreshFailed) {}

void GroceriesInteractor::didBecomeActive() {
  // Checks whose answers an earlier activation dropped are not waited for.
  sending_.clear();
  presenter()->setSending({});
  list_.load();
}

void GroceriesInteractor::retry() { list_.load(); }

void GroceriesInteractor::addItem() {
  if (auto routing = router()) routing->routeToAddItem();
}

void GroceriesInteractor::editItem(const std::string& id) {
  const GroceryItem* found = findItem(list_.items(), id);
  if (!found) return;
  // A copy: opening the form runs code that must not depend on the list staying as it is.
  GroceryItem item = *found;
  if (auto routing = router()) routing->routeToEditItem(item);
}

void GroceriesInteractor::toggleItem(const std::string& id) {
  if (!isActive()) return;
  const GroceryItem* found = findItem(list_.items(), id);
  if (!found) return;
  GroceryItem changed = *found;
  changed.checked = !changed.checked;
  // The check shows at once; the state it names comes with the service's answer (takeStored). A
  // change made from the list before that names the older state: it is refused as changed and
  // made again on the item as it is.
  for (GroceryItem& item : list_.items()) {
    if (item.id == id) item = changed;
  }
  // A load already running may answer with the mark as it was: the mark is made again on it.
  list_.changeHere(markChecked(id, changed.checked));
  // The new mark shows before the request leaves, as sent: it is told as kept once the service
  // answers. What was said about an earlier check goes.
  ++sending_[id];
  presenter()->setSending(sendingIds());
  presenter()->presentNotice(std::nullopt);
  presenter()->present(list_.items());
  activeScope().launch(updateTask(std::move(changed)));
}

void GroceriesInteractor::deleteItem(const std::string& id) {
  const GroceryItem* found = findItem(list_.items(), id);
  list_.changeThenReload(groceriesService_->deleteItem(id, found ? found->version : 0), kDeleteFailed);
}

void GroceriesInteractor::clearCompleted() {
  list_.changeThenReload(groceriesService_->clearCompleted(), kClearCompletedFailed);
}

void GroceriesInteractor::clearAll() { list_.changeThenReload(groceriesService_->clearAll(), kClearAllFailed); }

void GroceriesInteractor::refresh() { list_.refresh(); }

void GroceriesInteractor::didFinishAddItem(std::shared_ptr<AddGroceryItemInteractable>) {
  if (auto routing = router()) routing->routeAwayFromAddItem();
  list_.load();
}

void GroceriesInteractor::didFinishEditItem(std::shared_ptr<EditGroceryItemInteractable>) {
  if (auto routing = router()) routing->routeAwayFromEditItem();
  list_.load();
}

Task<void> GroceriesInteractor::updateTask(GroceryItem changed) {
  Attempt<GroceryItem> updated = co_await attempt<std::exception>(
      groceriesService_->update(changed.id, changed.name, changed.quantity, changed.checked, changed.version));
  if (updated.succeeded()) {
    takeStored(std::move(updated).value());
    kept(changed.id);
    co_return;
  }
  if (changedReason(updated.failure())) {
    // Another member changed the item since this list was read (renamed it, say). A check means
    // "this item is bought", whatever it is called now: it is made on the item as it is now, so
    // that both changes are kept.
    co_await checkCurrentTask(changed.id, changed.checked, updated.failure());
    co_return;
  }
  takeBackCheck(changed.id, changed.checked, updated.failure());
}

Task<void> GroceriesInteractor::checkCurrentTask(std::string id, bool checked, std::exception_ptr refusal) {
  for (int tries = 0; tries < kCheckTries; ++tries) {
    Attempt<std::vector<GroceryItem>> read = co_await attempt<std::exception>(groceriesService_->fetch());
    if (!read.succeeded()) {
      takeBackCheck(id, checked, read.failure());
      co_return;
    }
    std::vector<GroceryItem> items = std::move(read).value();
    const GroceryItem* current = findItem(items, id);
    if (!current) {
      takeBackCheck(id, checked, std::make_exception_ptr(ServiceError(kItemGone, true)));
      co_return;
    }
    if (current->checked != checked) {
      Attempt<GroceryItem> sent = co_await attempt<std::exception>(
          groceriesService_->update(id, current->name, current->quantity, checked, current->version));
      if (!sent.succeeded()) {
        if (!changedReason(sent.failure())) {
          takeBackCheck(id, checked, sent.failure());
          co_return;
        }
        refusal = sent.failure();
        continue;  // changed again meanwhile: read it once more
      }
    }
    // The check is kept; the list as the service holds it now shows the other member's change.
    kept(id);
    list_.refresh();
    co_return;
  }
  takeBackCheck(id, checked, refusal);
}

// The item as the service stored it names the state the next change is made from, while the list
// still shows the mark it was sent with (another check since waits for its own answer).
void GroceriesInteractor::takeStored(const GroceryItem& stored) {
  for (GroceryItem& item : list_.items()) {
    if (item.id == stored.id && item.checked == stored.checked) item.version = stored.version;
  }
}

void GroceriesInteractor::answered(const std::string& id) {
  auto found = sending_.find(id);
  if (found == sending_.end()) return;
  if (--found->second == 0) sending_.erase(found);
  presenter()->setSending(sendingIds());
}

void GroceriesInteractor::kept(const std::string& id) {
  answered(id);
  presenter()->present(list_.items());
}

std::set<std::string> GroceriesInteractor::sendingIds() const {
  std::set<std::string> ids;
  for (const auto& entry : sending_) ids.insert(entry.first);
  return ids;
}

void GroceriesInteractor::takeBackCheck(const std::string& id, bool checked, const std::exception_ptr& failure) {
  answered(id);
  if (std::optional<std::string> gone = goneReason(failure)) {
    // Another member deleted the item: nothing to try again. It leaves the list at once, never
    // shown unchecked or checked again on the way; the reason comes first, then the list without
    // it, so that what is heard is the refusal and then the item now in its place.
    list_.changeHere(withoutItem(id));
    presenter()->presentNotice(gone);
    presenter()->present(list_.items());
    list_.refresh();
    return;
  }
  // Only this change is taken back, in the list as it is now: a change that succeeded meanwhile
  // stays, and an item removed meanwhile does not come back.
  list_.changeHere(markChecked(id, !checked));
  presenter()->present(list_.items());
  presenter()->presentError(failureText(failure, kUpdateFailed));
}

}  // namespace pelmora
