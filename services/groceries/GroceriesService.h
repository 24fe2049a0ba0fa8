#pragma once

#include "services/api/ApiClients.h"
#include "services/groceries/GroceriesServiceInterface.h"

#include <memory>

namespace pelmora {

// The shared grocery list on the remote service. Keeps no copy of the list. Operations keep the client alive.
class GroceriesService final : public GroceriesServiceInterface {
 public:
  explicit GroceriesService(std::shared_ptr<AuthenticatedApiClient> api);

  Task<std::vector<GroceryItem>> fetch() override;
  Task<void> add(std::string name, std::string quantity) override;
  Task<GroceryItem> update(std::string id, std::string name, std::string quantity, bool checked,
                           std::int64_t seenVersion = 0) override;
  Task<void> deleteItem(std::string id, std::int64_t seenVersion = 0) override;
  Task<void> clearCompleted() override;
  Task<void> clearAll() override;

 private:
  std::shared_ptr<AuthenticatedApiClient> api_;
};

}  // namespace pelmora
