#pragma once

#include "features/household/main/MainContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class MainRouter final : public ViewableRouter<MainInteractable, MainViewControllable>, public MainRouting {
 public:
  struct Builders {
    std::shared_ptr<SideMenuBuildable> sideMenu;
    std::shared_ptr<HomeBuildable> home;
    std::shared_ptr<CalendarBuildable> calendar;
    std::shared_ptr<GroceriesBuildable> groceries;
    std::shared_ptr<BudgetBuildable> budget;
    std::shared_ptr<CrashBuildable> crash;
  };

  MainRouter(std::shared_ptr<MainInteractable> interactor, std::shared_ptr<MainViewControllable> view,
             Builders builders);

  void attachTabBar() override;
  void routeToHome() override;
  void routeToCalendar() override;
  void routeToGroceries() override;
  void routeToBudget() override;
  void routeAwayFromContent() override;
  void popCurrentContentToRoot() override;
  void highlightMenu(const std::optional<std::string>& itemId) override;
  void routeToCrash() override;
  void routeAwayFromCrash() override;

 private:
  // Shows a freshly built tab in the content slot and attaches it.
  template <class TabRouting>
  void showTab(std::shared_ptr<TabRouting>& slot, std::shared_ptr<TabRouting> tab);

  Builders builders_;
  std::shared_ptr<SideMenuRouting> sideMenu_;
  std::shared_ptr<HomeRouting> home_;
  std::shared_ptr<CalendarRouting> calendar_;
  std::shared_ptr<GroceriesRouting> groceries_;
  std::shared_ptr<BudgetRouting> budget_;
  // The same router as the filled tab slot.
  std::shared_ptr<ViewableRouting> content_;
  std::shared_ptr<CrashRouting> crash_;
};

}  // namespace pelmora
