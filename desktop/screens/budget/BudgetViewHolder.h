#pragma once

#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/budget/BudgetScreen.h"
#include "features/planner/budget/BudgetContracts.h"

#include <memory>

namespace pelmora {

// The budget tab's view: draws each view model on its screen, sends the month steps and the plus
// button to the delegate and lays the add-transaction form over the window as a page.
class BudgetViewHolder final : public BudgetView,
                               public NSViewRenderable,
                               public std::enable_shared_from_this<BudgetViewHolder> {
 public:
  BudgetViewHolder() = default;

  std::shared_ptr<BudgetViewDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BudgetViewDelegate> delegate) override { delegate_ = std::move(delegate); }
  void renderBudget(const BudgetViewModel& viewModel) override;

  void showAddTransaction(std::shared_ptr<AddTransactionViewControllable> child) override;
  void hideAddTransaction() override;

  // Posts didAppear() to the delegate on the main queue.
  QWidget* makeNSView() override;

  BudgetScreen* screen();
  ModalPresenter& modal() { return modal_; }

 private:
  std::weak_ptr<BudgetViewDelegate> delegate_;
  OwnedView<BudgetScreen> screen_;
  ModalPresenter modal_;
};

}  // namespace pelmora
