#include "desktop/screens/budget/BudgetViewHolder.h"

#include "desktop/kit/TamselNavBar.h"
#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/addtransaction/AddTransactionViewHolder.h"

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
  QWidget* content = form->makeNSView();
  auto* save = new NavBarTextButton(QStringLiteral("Save"), true, [form] { form->save(); });
  modal_.present(
      content, QStringLiteral("New transaction"), QStringLiteral("Cancel"), [form] { form->cancel(); }, save);
}

void BudgetViewHolder::hideAddTransaction() { modal_.dismiss(); }

QWidget* BudgetViewHolder::makeNSView() {
  BudgetScreen* view = screen();
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

}  // namespace pelmora
