#pragma once

#include "features/planner/budget/BudgetContracts.h"

namespace pelmora {

// The budget tab's factory. Its screen and form are still to come: until then the tab shows an
// empty panel and the form factory gives nothing (the empty tab never opens the form).
class AppKitBudgetViewFactory : public BudgetViewFactory {
 public:
  std::shared_ptr<BudgetView> create() override;
  std::shared_ptr<AddTransactionViewFactory> addTransactionViewFactory() override;
};

}  // namespace pelmora
