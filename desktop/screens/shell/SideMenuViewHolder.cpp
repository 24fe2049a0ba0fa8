/*
 * Makes the side menu's screen on first need and passes its tab choices to the delegate's
 * didSelect; rendering hands the model's items and selection to it.
 */
#include "desktop/screens/shell/SideMenuViewHolder.h"

#include "desktop/screens/shell/SideMenuScreen.h"

namespace pelmora {

SideMenuScreen* SideMenuViewHolder::screen() {
  return screen_.get([this] {
    // A weak reference, so a choice arriving after the holder is gone is dropped.
    return new SideMenuScreen([weak = weak_from_this()](const std::string& itemId) {
      auto self = weak.lock();
      if (!self) return;
      self->delegate_.forward(&SideMenuViewDelegate::didSelect, itemId);
    });
  });
}

QWidget* SideMenuViewHolder::makeNSView() { return screen(); }

void SideMenuViewHolder::renderMenu(const SideMenuViewModel& viewModel) {
  screen()->render(viewModel.items, viewModel.selectedId);
}

}  // namespace pelmora
