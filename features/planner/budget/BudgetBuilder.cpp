/*
 * Builds the budget tab. The component makes one BudgetService on the authenticated API client and
 * acts as the add-transaction form's dependency, so both screens share that service. build wires
 * view, presenter, interactor and router, and hands the router a builder for the form.
 */
#include "features/planner/budget/BudgetBuilder.h"

#include "features/planner/addtransaction/AddTransactionBuilder.h"
#include "features/planner/budget/BudgetInteractor.h"
#include "features/planner/budget/BudgetPresenter.h"
#include "features/planner/budget/BudgetRouter.h"
#include "services/budget/BudgetService.h"

namespace pelmora {

BudgetComponent::BudgetComponent(std::shared_ptr<BudgetDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->budgetViewFactory()),
      budgetService_(std::make_shared<BudgetService>(this->dependency()->authenticatedApiClient())) {}

std::shared_ptr<AddTransactionViewFactory> BudgetComponent::addTransactionViewFactory() const {
  return viewFactory_->addTransactionViewFactory();
}

std::shared_ptr<AddTransactionBuildable> BudgetComponent::addTransactionBuilder() {
  // The component itself serves as the form's dependency; shared_from_this requires it to be held
  // by a shared_ptr, as build does.
  return std::make_shared<AddTransactionBuilder>(std::shared_ptr<AddTransactionDependency>(shared_from_this()));
}

std::shared_ptr<BudgetRouting> BudgetBuilder::build(std::weak_ptr<BudgetListener> listener) {
  auto component = std::make_shared<BudgetComponent>(dependency());
  auto view = component->budgetViewFactory()->create();
  auto presenter = std::make_shared<BudgetPresenter>(view);
  auto interactor = std::make_shared<BudgetInteractor>(presenter, component->budgetService());
  interactor->setListener(listener);
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<BudgetRouter>(interactor, view, component->addTransactionBuilder());
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
