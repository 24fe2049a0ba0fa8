#include "features/planner/editgroceryitem/EditGroceryItemInteractor.h"

#include "features/planner/util/SaveAgainMerge.h"
#include "platform/async/Attempt.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

// The form closes once the item is saved, and the list reads it again: what was stored is the list's.
Task<void> saved(Task<GroceryItem> update) { co_await std::move(update); }

}  // namespace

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
      seenName_(std::move(initialName)),
      seenQuantity_(std::move(initialQuantity)),
      checked_(checked),
      version_(version),
      latestVersion_(version),
      groceriesService_(std::move(groceriesService)),
      requests_([this] { finish(); }, [this](const std::string& reason) { this->presenter()->presentError(reason); }) {}

void EditGroceryItemInteractor::didBecomeActive() { presenter()->present(seenName_, seenQuantity_); }

// Deactivation cancels a running request; a later activation may send again.
void EditGroceryItemInteractor::willResignActive() { requests_.reset(); }

void EditGroceryItemInteractor::save(const std::string& name, const std::string& quantity) {
  if (!isActive() || !requests_.beginSave()) return;
  presenter()->presentError(std::nullopt);
  // The whole item goes out, with the mark the form was opened with (or last read), so saving never
  // changes it.
  activeScope().launch(requests_.runSave(madeFromSeen(
      saved(groceriesService_->update(itemId_, name, quantity, checked_, version_)),
      [this, name, quantity] { return readAgain(std::make_pair(name, quantity)); }, "Save again to keep yours.",
      false)));
}

void EditGroceryItemInteractor::deleteItem() {
  if (!isActive() || !requests_.beginDelete()) return;
  presenter()->presentError(std::nullopt);
  activeScope().launch(requests_.runDelete(madeFromSeen(
      groceriesService_->deleteItem(itemId_, latestVersion_), [this] { return readAgain(std::nullopt); },
      "Delete again to delete it anyway.", true)));
}

Task<RecordReadAgain> EditGroceryItemInteractor::readAgain(std::optional<std::pair<std::string, std::string>> sent) {
  Attempt<std::vector<GroceryItem>> read = co_await attempt<std::exception>(groceriesService_->fetch());
  if (!read.succeeded()) {
    std::move(read).ignoreFailure();
    co_return RecordReadAgain::unread();
  }
  const std::vector<GroceryItem>& items = read.value();
  auto current =
      std::find_if(items.begin(), items.end(), [this](const GroceryItem& item) { return item.id == itemId_; });
  if (current == items.end()) co_return RecordReadAgain::gone(kItemGone);
  latestVersion_ = current->version;
  // After a refused delete the fields keep what they show; a Save still names the item as first
  // read, so it is refused in turn and merged below rather than undo the other member's change.
  if (!sent) co_return RecordReadAgain::current(nowHolds(*current));
  // Each field this member left takes the item as it is now; each they changed keeps what they
  // typed. The form shows what Save again writes.
  SaveAgainMerge merge;
  std::string name = merge.field("name", seenName_, sent->first, current->name);
  std::string quantity = merge.field("quantity", seenQuantity_, sent->second, current->quantity);
  seenName_ = current->name;
  seenQuantity_ = current->quantity;
  checked_ = current->checked;
  version_ = current->version;
  presenter()->present(name, quantity);
  co_return RecordReadAgain::current(nowHolds(*current), merge.sentence());
}

void EditGroceryItemInteractor::cancel() { finish(); }

void EditGroceryItemInteractor::finish() {
  forward(&EditGroceryItemListener::didFinishEditItem,
          std::static_pointer_cast<EditGroceryItemInteractor>(shared_from_this()));
}

}  // namespace pelmora
