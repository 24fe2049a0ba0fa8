/*
 * Implements the signed-in shell's factories. Each call makes a new shared holder or sub-factory,
 * and the only state kept is the location-settings callback handed to the home tab's factory.
 */
#include "desktop/screens/shell/AppKitMainViewFactory.h"

#include "desktop/screens/budget/AppKitBudgetViewFactory.h"
#include "desktop/screens/calendar/AppKitCalendarViewFactory.h"
#include "desktop/screens/groceries/AppKitGroceriesViewFactory.h"
#include "desktop/screens/home/AppKitHomeViewFactory.h"
#include "desktop/screens/shell/CrashViewHolder.h"
#include "desktop/screens/shell/MainViewHolder.h"
#include "desktop/screens/shell/SideMenuViewHolder.h"

namespace pelmora {

// A fresh MainViewHolder per call, returned as the MainView interface.
std::shared_ptr<MainView> AppKitMainViewFactory::create() { return std::make_shared<MainViewHolder>(); }

std::shared_ptr<SideMenuViewFactory> AppKitMainViewFactory::sideMenuViewFactory() {
  return std::make_shared<AppKitSideMenuViewFactory>();
}

std::shared_ptr<HomeViewFactory> AppKitMainViewFactory::homeViewFactory() {
  // Only the home factory receives openLocationSettings_. It is passed as an lvalue, not moved, so
  // this factory keeps it and can pass it on every call.
  return std::make_shared<AppKitHomeViewFactory>(openLocationSettings_);
}

std::shared_ptr<CalendarViewFactory> AppKitMainViewFactory::calendarViewFactory() {
  return std::make_shared<AppKitCalendarViewFactory>();
}

std::shared_ptr<GroceriesViewFactory> AppKitMainViewFactory::groceriesViewFactory() {
  return std::make_shared<AppKitGroceriesViewFactory>();
}

std::shared_ptr<BudgetViewFactory> AppKitMainViewFactory::budgetViewFactory() {
  return std::make_shared<AppKitBudgetViewFactory>();
}

std::shared_ptr<CrashViewFactory> AppKitMainViewFactory::crashViewFactory() {
  return std::make_shared<AppKitCrashViewFactory>();
}

// The side menu and crash factories hold no state and make a fresh holder on each call.
std::shared_ptr<SideMenuView> AppKitSideMenuViewFactory::create() { return std::make_shared<SideMenuViewHolder>(); }

std::shared_ptr<CrashView> AppKitCrashViewFactory::create() { return std::make_shared<CrashViewHolder>(); }

}  // namespace pelmora
