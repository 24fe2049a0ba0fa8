#include "features/planner/editgroceryitem/EditGroceryItemInteractor.h"

#include "platform/async/Attempt.h"
#include "services/api/ServiceError.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

constexpr const char* kItemGone = "That item is no longer on the list.";

// What the item holds now, as a sentence after the service's words.
std::string nowHolds(const GroceryItem& item) {
  std::string text = "It now reads \u201c" + item.name + "\u201d";
  if (!item.quantity.empty()) text += ", " + item.quantity;
  // A tick is a change too: without it, a sentence after a tick would read as if nothing changed.
  if (item.checked) text += ", checked off";
  return text + ".";
}

}  // namespace

EditGroceryItemInteractor::EditGroceryItemInteractor(std::string itemId, std::string initialName,
                                                     std::string initialQuantity, bool checked, std::int64_t version,
                                                     std::shared_ptr<EditGroceryItemPresentable> presenter,
                                                     std::shared_ptr<GroceriesServiceInterface> groceriesService)
    : PresentableInteractor(std::move(presenter)),
      itemId_(std::move(itemId)),
      initialName_(std::move(initialName)),
      initialQuantity_(std::move(initialQuantity)),
      checked_(checked),
      version_(version),
      groceriesService_(std::move(groceriesService)),
      requests_([this] { finish(); }, [this](const std::string& reason) { this->presenter()->presentError(reason); }) {}

void EditGroceryItemInteractor::didBecomeActive() { presenter()->present(initialName_, initialQuantity_); }

// Deactivation cancels a running request; a later activation may send again.
void EditGroceryItemInteractor::willResignActive() { requests_.reset(); }

void EditGroceryItemInteractor::save(const std::string& name, const std::string& quantity) {
  if (!isActive() || !requests_.beginSave()) return;
  presenter()->presentError(std::nullopt);
  // The whole item goes out, with the mark the form was opened with (or last read), so saving never
  // changes it.
  activeScope().launch(requests_.runSave(madeFromSeen(
      groceriesService_->update(itemId_, name, quantity, checked_, version_), "Save again to keep yours.", false)));
}

void EditGroceryItemInteractor::deleteItem() {
  if (!isActive() || !requests_.beginDelete()) return;
  presenter()->presentError(std::nullopt);
  activeScope().launch(requests_.runDelete(
      madeFromSeen(groceriesService_->deleteItem(itemId_, version_), "Delete again to delete it anyway.", true)));
}

Task<void> EditGroceryItemInteractor::madeFromSeen(Task<void> request, std::string again, bool goneIsDone) {
  Attempt<void> sent = co_await attempt<std::exception>(std::move(request));
  if (sent.succeeded()) co_return;
  std::optional<std::string> words = changedReason(sent.failure());
  if (!words) std::rethrow_exception(sent.failure());
  Attempt<std::vector<GroceryItem>> read = co_await attempt<std::exception>(groceriesService_->fetch());
  // Unread, the item stays as it was seen: the refusal is told as the service said it.
  if (!read.succeeded()) {
    std::move(read).ignoreFailure();
    std::rethrow_exception(sent.failure());
  }
  const std::vector<GroceryItem>& items = read.value();
  auto current =
      std::find_if(items.begin(), items.end(), [this](const GroceryItem& item) { return item.id == itemId_; });
  if (current == items.end()) {
    // Deleted meanwhile: a delete has what it asked for, a save has nothing left to change.
    if (goneIsDone) co_return;
    throw ServiceError(kItemGone, true);
  }
  checked_ = current->checked;
  version_ = current->version;
  throw ServiceError(*words + " " + nowHolds(*current) + " " + again, ServiceError::Record::Changed);
}

void EditGroceryItemInteractor::cancel() { finish(); }

void EditGroceryItemInteractor::finish() {
  forward(&EditGroceryItemListener::didFinishEditItem,
          std::static_pointer_cast<EditGroceryItemInteractor>(shared_from_this()));
}

}  // namespace pelmora
