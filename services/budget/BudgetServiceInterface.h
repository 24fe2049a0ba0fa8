#pragma once

#include "platform/async/Flow.h"
#include "services/budget/BudgetSummary.h"
#include "services/budget/Transaction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Every result is a cold one-shot flow: nothing is sent until it is collected, and each collection
// sends one request and yields one value or fails with a ServiceError whose message is the text to
// show (transport and reading failures pass through as they are).
class BudgetServiceInterface {
 public:
  virtual ~BudgetServiceInterface() = default;

  // Without a month the server picks it; the summary's own `month` says which it chose.
  virtual Flow<BudgetSummary> summary(std::optional<std::string> month) = 0;
  virtual Flow<std::vector<Transaction>> transactions(std::optional<std::string> month,
                                                      std::optional<std::int32_t> limit) = 0;
  // Yields the transaction as the server stored it.
  virtual Flow<Transaction> create(NewTransaction transaction) = 0;
};

}  // namespace pelmora
