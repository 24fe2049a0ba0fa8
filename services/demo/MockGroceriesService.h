#pragma once

#include "services/groceries/GroceriesServiceInterface.h"

#include <cstdint>
#include <vector>

namespace pelmora {

// A grocery list kept in memory, seeded with three demo items, for running a unit or the whole
// core without the remote service. Nothing fails. Not thread-safe: callers serialise their calls.
class MockGroceriesService final : public GroceriesServiceInterface {
 public:
  MockGroceriesService();

  // After a cancellable 350 ms pause; unchecked items first, each group in insertion order.
  Task<std::vector<GroceryItem>> fetch() override;
  // Ids run "g-100", "g-101", ...; clearAll() does not restart them.
  Task<void> add(std::string name, std::string quantity) override;
  Task<GroceryItem> update(std::string id, std::string name, std::string quantity, bool checked,
                           std::int64_t seenVersion = 0) override;
  Task<void> deleteItem(std::string id, std::int64_t seenVersion = 0) override;
  Task<void> clearCompleted() override;
  Task<void> clearAll() override;

 private:
  std::vector<GroceryItem> items_;
  std::int64_t nextId_ = 100;
};

}  // namespace pelmora
