/*
 * Turns menu entries into view rows and passes taps on the rows back to the interactor.
 */
#include "features/household/sidemenu/SideMenuPresenter.h"

namespace pelmora {

void SideMenuPresenter::presentMenu(const std::vector<MenuItem>& items, const std::optional<std::string>& selectedId) {
  std::vector<MenuItemVm> rows;
  // Reserving space up front avoids growing the vector while the rows are copied.
  rows.reserve(items.size());
  for (const MenuItem& item : items) rows.emplace_back(item.id, item.title, item.icon);
  // A fresh model is built on every call; nothing from the previous render is reused.
  view()->renderMenu(SideMenuViewModel(std::move(rows), selectedId));
}

void SideMenuPresenter::didSelect(const std::string& itemId) { forward(&SideMenuPresentableListener::select, itemId); }

}  // namespace pelmora
