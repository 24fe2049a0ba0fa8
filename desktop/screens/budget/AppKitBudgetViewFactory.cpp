/*
 * Builds the budget tab's views: each create() returns a new budget holder, and each call for the
 * form factory returns a new factory whose create() makes a new form holder.
 */
#include "desktop/screens/budget/AppKitBudgetViewFactory.h"

#include "desktop/screens/addtransaction/AddTransactionViewHolder.h"
#include "desktop/screens/budget/BudgetViewHolder.h"

namespace pelmora {

std::shared_ptr<BudgetView> AppKitBudgetViewFactory::create() { return std::make_shared<BudgetViewHolder>(); }

std::shared_ptr<AddTransactionViewFactory> AppKitBudgetViewFactory::addTransactionViewFactory() {
  return std::make_shared<AppKitAddTransactionViewFactory>();
}

std::shared_ptr<AddTransactionView> AppKitAddTransactionViewFactory::create() {
  return std::make_shared<AddTransactionViewHolder>();
}

}  // namespace pelmora
