/*
 * Opens and closes the add-transaction form through the router's ChildRoute.
 */
#include "features/planner/budget/BudgetRouter.h"

namespace pelmora {

BudgetRouter::BudgetRouter(std::shared_ptr<BudgetInteractable> interactor, std::shared_ptr<BudgetViewControllable> view,
                           std::shared_ptr<AddTransactionBuildable> addTransactionBuilder)
    : ViewableRouter(std::move(interactor), std::move(view)),
      addTransactionBuilder_(std::move(addTransactionBuilder)) {}

void BudgetRouter::routeToAddTransaction() {
  // The form is built with this router's interactor as its listener, and its view is placed in the
  // budget view.
  addTransaction_.routeTo(
      *this, [this] { return addTransactionBuilder_->build(interactor()); },
      [this](AddTransactionRouting& child) {
        viewController()->showAddTransaction(child.addTransactionViewControllable());
      });
}

void BudgetRouter::routeAwayFromAddTransaction() {
  // Closing hides the form's view in the budget view.
  addTransaction_.routeAway(*this, [this] { viewController()->hideAddTransaction(); });
}

}  // namespace pelmora
