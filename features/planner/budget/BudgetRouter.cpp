#include "features/planner/budget/BudgetRouter.h"

namespace pelmora {

BudgetRouter::BudgetRouter(std::shared_ptr<BudgetInteractable> interactor, std::shared_ptr<BudgetViewControllable> view,
                           std::shared_ptr<AddTransactionBuildable> addTransactionBuilder)
    : ViewableRouter(std::move(interactor), std::move(view)),
      addTransactionBuilder_(std::move(addTransactionBuilder)) {}

void BudgetRouter::routeToAddTransaction() {
  if (addTransaction_) return;
  addTransaction_ = addTransactionBuilder_->build(interactor());
  viewController()->showAddTransaction(addTransaction_->addTransactionViewControllable());
  attachChild(addTransaction_);
}

void BudgetRouter::routeAwayFromAddTransaction() {
  if (!addTransaction_) return;
  // Kept until the end of this call: the form may be finishing from inside its own task.
  auto child = std::move(addTransaction_);
  detachChild(child);
  viewController()->hideAddTransaction();
}

}  // namespace pelmora
