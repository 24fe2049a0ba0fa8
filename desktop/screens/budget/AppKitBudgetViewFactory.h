#pragma once

#include "features/planner/addtransaction/AddTransactionContracts.h"
#include "features/planner/budget/BudgetContracts.h"

namespace pelmora {

// The budget tab's factories: a new holder on every create(), a new factory for the form.
class AppKitBudgetViewFactory final : public BudgetViewFactory {
 public:
  std::shared_ptr<BudgetView> create() override;
  std::shared_ptr<AddTransactionViewFactory> addTransactionViewFactory() override;
};

class AppKitAddTransactionViewFactory final : public AddTransactionViewFactory {
 public:
  std::shared_ptr<AddTransactionView> create() override;
};

}  // namespace pelmora
