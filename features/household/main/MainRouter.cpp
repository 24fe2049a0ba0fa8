#include "features/household/main/MainRouter.h"

#include "features/support/TabContentRoot.h"

namespace pelmora {

MainRouter::MainRouter(std::shared_ptr<MainInteractable> interactor, std::shared_ptr<MainViewControllable> view,
                       Builders builders)
    : ViewableRouter(std::move(interactor), std::move(view)), builders_(std::move(builders)) {}

void MainRouter::attachTabBar() {
  if (sideMenu_) return;
  sideMenu_ = builders_.sideMenu->build(interactor());
  viewController()->showTabBar(std::dynamic_pointer_cast<SideMenuViewControllable>(sideMenu_->viewControllable()));
  attachChild(sideMenu_);
}

template <class TabRouting>
void MainRouter::showTab(std::shared_ptr<TabRouting>& slot, std::shared_ptr<TabRouting> tab) {
  slot = tab;
  content_ = tab;
  viewController()->showContent(tab->viewControllable());
  attachChild(tab);
}

void MainRouter::routeToHome() {
  routeAwayFromContent();
  showTab(home_, builders_.home->build(interactor()));
}

void MainRouter::routeToCalendar() {
  routeAwayFromContent();
  showTab(calendar_, builders_.calendar->build(interactor()));
}

void MainRouter::routeToGroceries() {
  routeAwayFromContent();
  showTab(groceries_, builders_.groceries->build(interactor()));
}

void MainRouter::routeToBudget() {
  routeAwayFromContent();
  showTab(budget_, builders_.budget->build(interactor()));
}

void MainRouter::routeAwayFromContent() {
  if (!content_) return;
  auto content = std::move(content_);
  content_.reset();
  detachChild(content);
  if (content == home_) home_.reset();
  if (content == calendar_) calendar_.reset();
  if (content == groceries_) groceries_.reset();
  if (content == budget_) budget_.reset();
  viewController()->clearContent();
}

void MainRouter::popCurrentContentToRoot() {
  if (!content_) return;
  if (auto tab = std::dynamic_pointer_cast<TabContentRoot>(content_->interactable())) tab->popToRoot();
}

void MainRouter::highlightMenu(const std::optional<std::string>& itemId) {
  if (!sideMenu_) return;
  if (auto menu = std::dynamic_pointer_cast<SideMenuActionableItem>(sideMenu_->interactable())) menu->highlight(itemId);
}

void MainRouter::routeToCrash() {
  if (crash_) return;
  crash_ = builders_.crash->build(interactor());
  viewController()->showCrashOverlay(std::dynamic_pointer_cast<CrashViewControllable>(crash_->viewControllable()));
  attachChild(crash_);
}

void MainRouter::routeAwayFromCrash() {
  if (!crash_) return;
  auto crash = std::move(crash_);
  crash_.reset();
  detachChild(crash);
  viewController()->hideCrashOverlay();
}

}  // namespace pelmora
