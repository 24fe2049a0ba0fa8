#pragma once

#include "features/household/main/MainContracts.h"
#include "features/support/ChildRoute.h"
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
  // Takes the current tab down, then builds a new one, shows it in the content slot and attaches it;
  // a tab is never reused, not even the one just taken down.
  template <class Build>
  void showTab(Build build);

  Builders builders_;
  ChildRoute<SideMenuRouting> sideMenu_;
  // Whichever tab is shown: one slot serves all four, as only one is ever attached.
  ChildRoute<ViewableRouting> content_;
  ChildRoute<CrashRouting> crash_;
};

}  // namespace pelmora
