#pragma once

#include "services/api/ApiClients.h"
#include "services/budget/BudgetServiceInterface.h"

#include <memory>

namespace pelmora {

// The household budget on the remote service. Keeps nothing between calls. Flows keep the client
// alive.
class BudgetService final : public BudgetServiceInterface {
 public:
  explicit BudgetService(std::shared_ptr<AuthenticatedApiClient> api);

  Flow<BudgetSummary> summary(std::optional<std::string> month) override;
  Flow<std::vector<Transaction>> transactions(std::optional<std::string> month,
                                              std::optional<std::int32_t> limit) override;
  Flow<Transaction> create(NewTransaction transaction) override;

 private:
  std::shared_ptr<AuthenticatedApiClient> api_;
};

}  // namespace pelmora
