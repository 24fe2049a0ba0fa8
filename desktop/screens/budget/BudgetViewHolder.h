#pragma once

#include "desktop/screens/addtransaction/AddTransactionViewHolder.h"
#include "desktop/screens/budget/BudgetScreen.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/TabPages.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/planner/budget/BudgetContracts.h"
#include "ribs/WeakListener.h"

#include <memory>

namespace pelmora {

// The budget tab's view: draws each view model on its screen, sends the month steps and the plus
// button to the delegate and lays the add-transaction form over the window as a page.
class BudgetViewHolder final : public BudgetView,
                               public NSViewRenderable,
                               public std::enable_shared_from_this<BudgetViewHolder> {
 public:
  BudgetViewHolder() = default;

  std::shared_ptr<BudgetViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<BudgetViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderBudget(const BudgetViewModel& viewModel) override { screen()->render(viewModel); }

  void showAddTransaction(std::shared_ptr<AddTransactionViewControllable> child) override {
    pages_.show<AddTransactionViewHolder>(child, QStringLiteral("New transaction"));
  }
  void hideAddTransaction() override { pages_.hide(); }

  // Posts didAppear() to the delegate on the main queue.
  QWidget* makeNSView() override { return pages_.open(shared_from_this(), screen()); }

  BudgetScreen* screen();
  ModalPresenter& modal() { return pages_.modal(); }

 private:
  WeakListener<BudgetViewDelegate> delegate_;
  OwnedView<BudgetScreen> screen_;
  TabPages pages_;
};

}  // namespace pelmora
