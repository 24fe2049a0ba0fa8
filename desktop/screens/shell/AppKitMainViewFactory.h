#pragma once

#include "features/household/main/MainContracts.h"

#include <functional>

namespace pelmora {

// The signed-in shell's factories: main itself, the side menu, the crash alert, and the tabs'
// factories (each in its own file, next to its screen).
class AppKitMainViewFactory : public MainViewFactory {
 public:
  // `openLocationSettings` goes on to the home tab (see AppKitRootViewFactory).
  explicit AppKitMainViewFactory(std::function<void()> openLocationSettings = {})
      : openLocationSettings_(std::move(openLocationSettings)) {}
  std::shared_ptr<MainView> create() override;
  std::shared_ptr<SideMenuViewFactory> sideMenuViewFactory() override;
  std::shared_ptr<HomeViewFactory> homeViewFactory() override;
  std::shared_ptr<CalendarViewFactory> calendarViewFactory() override;
  std::shared_ptr<GroceriesViewFactory> groceriesViewFactory() override;
  std::shared_ptr<BudgetViewFactory> budgetViewFactory() override;
  std::shared_ptr<CrashViewFactory> crashViewFactory() override;

 private:
  std::function<void()> openLocationSettings_;
};

class AppKitSideMenuViewFactory : public SideMenuViewFactory {
 public:
  std::shared_ptr<SideMenuView> create() override;
};

class AppKitCrashViewFactory : public CrashViewFactory {
 public:
  std::shared_ptr<CrashView> create() override;
};

}  // namespace pelmora
