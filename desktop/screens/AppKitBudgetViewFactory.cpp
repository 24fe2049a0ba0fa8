/*
 * Gives the budget tab a placeholder: create makes a holder that keeps its delegate weakly,
 * ignores every render and form call, and hands over a PendingScreen labelled "budget" as its
 * widget. The add-transaction form factory is null.
 */
#include "desktop/screens/AppKitBudgetViewFactory.h"

#include "desktop/screens/PendingScreen.h"

namespace pelmora {
namespace {

class PendingBudgetViewHolder final : public BudgetView, public NSViewRenderable {
 public:
  // The delegate is held weakly, so this gives null once its owner has gone.
  std::shared_ptr<BudgetViewDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BudgetViewDelegate> delegate) override { delegate_ = std::move(delegate); }
  void renderBudget(const BudgetViewModel& /*viewModel*/) override {}
  void showAddTransaction(std::shared_ptr<AddTransactionViewControllable> /*child*/) override {}
  void hideAddTransaction() override {}
  QWidget* makeNSView() override { return screen_.view(); }

 private:
  std::weak_ptr<BudgetViewDelegate> delegate_;
  PendingScreen screen_{"budget"};
};

}  // namespace

std::shared_ptr<BudgetView> AppKitBudgetViewFactory::create() { return std::make_shared<PendingBudgetViewHolder>(); }

// Null, which is only sound because the placeholder never asks to show the form.
std::shared_ptr<AddTransactionViewFactory> AppKitBudgetViewFactory::addTransactionViewFactory() { return nullptr; }

}  // namespace pelmora
