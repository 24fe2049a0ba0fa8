/*
 * Declares the budget tab's router, which keeps the builder for the add-transaction form and the
 * route that holds the form.
 */
#pragma once

#include "features/planner/budget/BudgetContracts.h"
#include "features/support/ChildRoute.h"
#include "ribs/Router.h"

namespace pelmora {

// Holds the add-transaction form while it is open; a second open does nothing.
class BudgetRouter final : public ViewableRouter<BudgetInteractable, BudgetViewControllable>, public BudgetRouting {
 public:
  BudgetRouter(std::shared_ptr<BudgetInteractable> interactor, std::shared_ptr<BudgetViewControllable> view,
               std::shared_ptr<AddTransactionBuildable> addTransactionBuilder);

  void routeToAddTransaction() override;
  void routeAwayFromAddTransaction() override;
  // Returns the same view controller the router was constructed with.
  std::shared_ptr<BudgetViewControllable> budgetViewControllable() const override { return viewController(); }

 private:
  std::shared_ptr<AddTransactionBuildable> addTransactionBuilder_;
  // Filled by routeToAddTransaction and cleared by routeAwayFromAddTransaction.
  ChildRoute<AddTransactionRouting> addTransaction_;
};

}  // namespace pelmora
