#include "desktop/screens/budget/BudgetViewHolder.h"

#include "desktop/screens/addtransaction/AddTransactionViewHolder.h"
#include "desktop/screens/shared/FormPage.h"
#include "desktop/screens/shared/HolderSupport.h"

namespace pelmora {

BudgetScreen* BudgetViewHolder::screen() {
  return screen_.get([this] {
    auto self = shared_from_this();
    return new BudgetScreen(delegateAction(self, [](BudgetViewDelegate& d) { d.didTapPreviousMonth(); }),
                            delegateAction(self, [](BudgetViewDelegate& d) { d.didTapNextMonth(); }),
                            delegateAction(self, [](BudgetViewDelegate& d) { d.didTapAddTransaction(); }));
  });
}

void BudgetViewHolder::renderBudget(const BudgetViewModel& viewModel) { screen()->render(viewModel); }

void BudgetViewHolder::showAddTransaction(std::shared_ptr<AddTransactionViewControllable> child) {
  auto form = childHolder<AddTransactionViewHolder>(child);
  if (!form) {
    return;
  }
  // Asking for the form's view also tells its delegate the form appeared.
  presentFormPage(modal_, form, form->makeNSView(), QStringLiteral("New transaction"));
}

void BudgetViewHolder::hideAddTransaction() { modal_.dismiss(); }

QWidget* BudgetViewHolder::makeNSView() {
  BudgetScreen* view = screen();
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

}  // namespace pelmora
