/*
 * Serves a fixed list of menu entries and keeps the current highlight. Whenever the interactor
 * becomes active, it renders the list with the highlight and reports the ids to the listener. A
 * tap is only reported. The highlight changes only through highlight(), which stores the id and
 * redraws.
 */
#include "features/household/sidemenu/SideMenuInteractor.h"

namespace pelmora {

SideMenuInteractor::SideMenuInteractor(std::shared_ptr<SideMenuPresentable> presenter)
    : PresentableInteractor(std::move(presenter)) {}

const std::vector<MenuItem>& SideMenuInteractor::items() {
  // A function-local static is built once, on the first call, and shared by every instance.
  static const std::vector<MenuItem> fixed = {
      MenuItem("home", "Home", "house.fill"),
      MenuItem("calendar", "Calendar", "calendar"),
      MenuItem("groceries", "Groceries", "cart.fill"),
      MenuItem("budget", "Budget", "dollarsign.circle.fill"),
  };
  return fixed;
}

void SideMenuInteractor::didBecomeActive() {
  // On the first activation selection_ is empty, so no row is highlighted until highlight() is
  // called. Later activations show the stored highlight.
  presenter()->presentMenu(items(), selection_);
  std::vector<std::string> ids;
  for (const MenuItem& item : items()) ids.push_back(item.id);
  // Sent after the render, with the ids in list order: home, calendar, groceries, budget.
  forward(&SideMenuListener::didLoadMenuItems, ids);
}

// selection_ stays as it is; whoever handles the tap decides whether to call highlight().
void SideMenuInteractor::select(const std::string& id) { forward(&SideMenuListener::didSelectMenuItem, id); }

void SideMenuInteractor::highlight(const std::optional<std::string>& itemId) {
  // The id is stored, so it survives deactivation and is drawn again on the next activation.
  selection_ = itemId;
  presenter()->presentMenu(items(), selection_);
}

}  // namespace pelmora
