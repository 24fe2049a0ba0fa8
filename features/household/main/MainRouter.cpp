/*
 * Routes the main unit's children through three slots: the side menu, one content tab and the
 * crash overlay. Each route builds its child with the interactor as listener, then tells the view
 * where to show the child's view. Tab routes first take the current tab down and clear the content
 * area.
 */
#include "features/household/main/MainRouter.h"

#include "features/support/TabContentRoot.h"

namespace pelmora {

MainRouter::MainRouter(std::shared_ptr<MainInteractable> interactor, std::shared_ptr<MainViewControllable> view,
                       Builders builders)
    : ViewableRouter(std::move(interactor), std::move(view)), builders_(std::move(builders)) {}

void MainRouter::attachTabBar() {
  sideMenu_.routeTo(
      *this, [this] { return builders_.sideMenu->build(interactor()); },
      [this](SideMenuRouting& child) {
        viewController()->showTabBar(std::dynamic_pointer_cast<SideMenuViewControllable>(child.viewControllable()));
      });
}

template <class Build>
void MainRouter::showTab(Build build) {
  routeAwayFromContent();
  content_.routeTo(*this, build,
                   [this](ViewableRouting& tab) { viewController()->showContent(tab.viewControllable()); });
}

void MainRouter::routeToHome() {
  showTab([this] { return builders_.home->build(interactor()); });
}

void MainRouter::routeToCalendar() {
  showTab([this] { return builders_.calendar->build(interactor()); });
}

void MainRouter::routeToGroceries() {
  showTab([this] { return builders_.groceries->build(interactor()); });
}

void MainRouter::routeToBudget() {
  showTab([this] { return builders_.budget->build(interactor()); });
}

void MainRouter::routeAwayFromContent() {
  content_.routeAway(*this, [this] { viewController()->clearContent(); });
}

void MainRouter::popCurrentContentToRoot() {
  // Refers into the slot. When no tab is attached, there is nothing to pop.
  const auto& content = content_.child();
  if (!content) return;
  // Only a tab whose interactor is a TabContentRoot can pop to its root; any other tab ignores the
  // request.
  if (auto tab = std::dynamic_pointer_cast<TabContentRoot>(content->interactable())) tab->popToRoot();
}

void MainRouter::highlightMenu(const std::optional<std::string>& itemId) {
  const auto& sideMenu = sideMenu_.child();
  if (!sideMenu) return;
  // Does nothing before the side menu is attached, or when its interactor is not a
  // SideMenuActionableItem.
  if (auto menu = std::dynamic_pointer_cast<SideMenuActionableItem>(sideMenu->interactable())) menu->highlight(itemId);
}

void MainRouter::routeToCrash() {
  crash_.routeTo(
      *this, [this] { return builders_.crash->build(interactor()); },
      [this](CrashRouting& child) {
        viewController()->showCrashOverlay(std::dynamic_pointer_cast<CrashViewControllable>(child.viewControllable()));
      });
}

void MainRouter::routeAwayFromCrash() {
  crash_.routeAway(*this, [this] { viewController()->hideCrashOverlay(); });
}

}  // namespace pelmora
