/*
 * Creates the budget screen on first use and ties its previous, next and add buttons to the
 * delegate through shared_from_this, which needs the holder owned by a shared_ptr, as the factory
 * makes it.
 */
#include "desktop/screens/budget/BudgetViewHolder.h"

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

}  // namespace pelmora
