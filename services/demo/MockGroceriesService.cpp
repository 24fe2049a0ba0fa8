/*
 * An in-memory grocery list seeded with three items. fetch() returns a copy with unchecked items
 * first, and the other calls edit the stored vector in place. seenVersion arguments are ignored,
 * so no change is refused.
 */
#include "services/demo/MockGroceriesService.h"

#include "platform/async/Delay.h"

#include <algorithm>
#include <utility>

namespace pelmora {

MockGroceriesService::MockGroceriesService()
    : items_{
          {"g-1", "Milk", "1 gallon", false},
          {"g-2", "Eggs", "2 dozen", false},
          {"g-3", "Bread", "", true},
      } {}

Task<std::vector<GroceryItem>> MockGroceriesService::fetch() {
  co_await delay(350);
  std::vector<GroceryItem> items = items_;
  // Moves checked items behind unchecked ones without reordering either group. With the seed and
  // Milk checked, the result is Eggs, Milk, Bread.
  std::stable_partition(items.begin(), items.end(), [](const GroceryItem& item) { return !item.checked; });
  co_return items;
}

Task<void> MockGroceriesService::add(std::string name, std::string quantity) {
  // Ids come from nextId_, which only grows: the first add gives "g-100".
  items_.emplace_back("g-" + std::to_string(nextId_), std::move(name), std::move(quantity), false);
  ++nextId_;
  co_return;
}

Task<GroceryItem> MockGroceriesService::update(std::string id, std::string name, std::string quantity, bool checked,
                                               std::int64_t) {
  GroceryItem changed(std::move(id), std::move(name), std::move(quantity), checked);
  auto found =
      std::find_if(items_.begin(), items_.end(), [&](const GroceryItem& item) { return item.id == changed.id; });
  // An unknown id leaves the list unchanged but still returns the item as sent.
  if (found != items_.end()) *found = changed;
  co_return changed;
}

Task<void> MockGroceriesService::deleteItem(std::string id, std::int64_t) {
  std::erase_if(items_, [&](const GroceryItem& item) { return item.id == id; });
  co_return;
}

Task<void> MockGroceriesService::clearCompleted() {
  // Only checked items go; unchecked ones keep their order.
  std::erase_if(items_, [](const GroceryItem& item) { return item.checked; });
  co_return;
}

Task<void> MockGroceriesService::clearAll() {
  items_.clear();
  co_return;
}

}  // namespace pelmora
