/*
 * Builds the groceries screen, turning its add, row toggle, row tap and retry actions into the
 * matching delegate calls.
 */
#include "desktop/screens/groceries/GroceriesViewHolder.h"

#include "desktop/screens/shared/HolderSupport.h"

namespace pelmora {

GroceriesScreen* GroceriesViewHolder::screen() {
  return screen_.get([this] {
    // shared_from_this requires that a shared_ptr already owns this holder.
    auto self = shared_from_this();
    return new GroceriesScreen(delegateAction(self, [](GroceriesViewDelegate& d) { d.didTapAddItem(); }),
                               rowAction(self, &GroceriesViewDelegate::didToggleItem),
                               rowAction(self, &GroceriesViewDelegate::didTapItem),
                               delegateAction(self, [](GroceriesViewDelegate& d) { d.didTapRetry(); }));
  });
}

}  // namespace pelmora
