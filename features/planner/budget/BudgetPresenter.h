#pragma once

#include "features/planner/budget/BudgetContracts.h"
#include "ribs/Interactor.h"

#include <optional>
#include <vector>

namespace pelmora {

// Keeps the tab's view model; every presentation renders one changed copy.
class BudgetPresenter final : public Presenter<BudgetViewable, BudgetPresentableListener>,
                              public BudgetPresentable,
                              public BudgetViewDelegate {
 public:
  // Options run from one month after the first month shown to 22 months before it.
  static constexpr int kFirstOptionOffset = 1;
  static constexpr int kLastOptionOffset = -22;

  using Presenter::Presenter;

  void presentLoading() override;
  void presentBudget(const BudgetSummary& summary, const std::vector<Transaction>& transactions) override;
  void presentError(const std::string& message) override;

  void didAppear() override {}
  void willDisappear() override {}
  void didTapPreviousMonth() override;
  void didTapNextMonth() override;
  void didSelectMonth(const std::string& month) override;
  void didTapAddTransaction() override;
  void didCloseAddTransaction() override;

 private:
  void render() { view()->renderBudget(model_); }

  BudgetViewModel model_;
  // Made from the first month presented and never again.
  std::optional<std::vector<BudgetMonthOption>> monthOptions_;
};

}  // namespace pelmora
