#pragma once

#include "platform/async/Task.h"
#include "services/groceries/GroceryItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// The shared grocery list. Arguments are sent as given, untrimmed. A refused status fails with a
// ServiceError whose message is the text to show; transport and reading failures pass through.
class GroceriesServiceInterface {
 public:
  virtual ~GroceriesServiceInterface() = default;

  // In the server's order.
  virtual Task<std::vector<GroceryItem>> fetch() = 0;
  virtual Task<void> add(std::string name, std::string quantity) = 0;
  // Sends the whole item, never a partial change. A change or delete names the item's state it was
  // made from (`seenVersion`, 0 for none): once another member has changed the item since, the
  // service refuses it and the error says so (ServiceError::changed()). Yields the item as the
  // service stored it, with the state the next change names.
  virtual Task<GroceryItem> update(std::string id, std::string name, std::string quantity, bool checked,
                                   std::int64_t seenVersion = 0) = 0;
  // An item already deleted by someone else counts as deleted.
  virtual Task<void> deleteItem(std::string id, std::int64_t seenVersion = 0) = 0;
  // Removes every checked item.
  virtual Task<void> clearCompleted() = 0;
  virtual Task<void> clearAll() = 0;
};

}  // namespace pelmora
