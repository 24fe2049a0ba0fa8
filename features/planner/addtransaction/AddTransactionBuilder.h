/*
 * Declares the add-transaction component, which caches the view factory and budget service read
 * once from the dependency, and the builder that makes one new form per build call.
 */
#pragma once

#include "features/planner/addtransaction/AddTransactionContracts.h"

namespace pelmora {

class AddTransactionComponent final : public Component<AddTransactionDependency> {
 public:
  explicit AddTransactionComponent(std::shared_ptr<AddTransactionDependency> dependency);

  const std::shared_ptr<AddTransactionViewFactory>& viewFactory() const { return viewFactory_; }
  const std::shared_ptr<BudgetServiceInterface>& budgetService() const { return budgetService_; }

 private:
  std::shared_ptr<AddTransactionViewFactory> viewFactory_;
  std::shared_ptr<BudgetServiceInterface> budgetService_;
};

class AddTransactionBuilder final : public Builder<AddTransactionDependency>, public AddTransactionBuildable {
 public:
  using Builder::Builder;
  // Each call makes a new component, so every form reads its dependencies afresh.
  std::shared_ptr<AddTransactionRouting> build(std::weak_ptr<AddTransactionListener> listener) override;
};

}  // namespace pelmora
