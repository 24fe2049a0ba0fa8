/*
 * Declares the budget tab's component and builder. The component also implements the
 * add-transaction dependency. It answers with the tab's budget service, the form's view factory
 * taken from the budget view factory, and the parent's clock.
 */
#pragma once

#include "features/planner/budget/BudgetContracts.h"

#include <memory>

namespace pelmora {

// Makes the tab's one budget service and shares it with the add-transaction form.
class BudgetComponent final : public Component<BudgetDependency>,
                              public AddTransactionDependency,
                              public std::enable_shared_from_this<BudgetComponent> {
 public:
  explicit BudgetComponent(std::shared_ptr<BudgetDependency> dependency);

  const std::shared_ptr<BudgetViewFactory>& budgetViewFactory() const { return viewFactory_; }
  // Also serves the form's dependency, returning the same shared service on every call.
  std::shared_ptr<BudgetServiceInterface> budgetService() const override { return budgetService_; }
  std::shared_ptr<AddTransactionViewFactory> addTransactionViewFactory() const override;
  // Overrides the default, so a clock supplied by the tab's parent reaches the form.
  std::shared_ptr<const Clock> clock() const override { return dependency()->clock(); }
  // A new builder on every call.
  std::shared_ptr<AddTransactionBuildable> addTransactionBuilder();

 private:
  std::shared_ptr<BudgetViewFactory> viewFactory_;
  std::shared_ptr<BudgetServiceInterface> budgetService_;
};

class BudgetBuilder final : public Builder<BudgetDependency>, public BudgetBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<BudgetRouting> build(std::weak_ptr<BudgetListener> listener) override;
};

}  // namespace pelmora
