#pragma once

#include "services/api/ApiClients.h"
#include "services/budget/BudgetServiceInterface.h"

namespace pelmora {

// The household budget on the remote service. Keeps nothing between calls. `api` must outlive every
// flow made here.
class BudgetService final : public BudgetServiceInterface {
 public:
  explicit BudgetService(AuthenticatedApiClient& api);

  Flow<BudgetSummary> summary(std::optional<std::string> month) override;
  Flow<std::vector<Transaction>> transactions(std::optional<std::string> month,
                                              std::optional<std::int32_t> limit) override;
  Flow<Transaction> create(NewTransaction transaction) override;

 private:
  AuthenticatedApiClient& api_;
};

}  // namespace pelmora
