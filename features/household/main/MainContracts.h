#pragma once

#include "features/household/crash/CrashContracts.h"
#include "features/household/home/HomeContracts.h"
#include "features/household/sidemenu/SideMenuContracts.h"
#include "features/planner/budget/BudgetContracts.h"
#include "features/planner/calendar/CalendarContracts.h"
#include "features/planner/groceries/GroceriesContracts.h"
#include "features/support/BasePresentable.h"
#include "features/support/ViewLifecycle.h"
#include "platform/async/Task.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/api/ApiClients.h"
#include "services/location/LocationController.h"
#include "services/session/SessionManagerInterface.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// Part of the view contract; no operation of the unit makes or renders one.
struct MainViewModel {
  explicit MainViewModel(std::string placeholder) : placeholder(std::move(placeholder)) {}

  std::string placeholder;

  PELMORA_RECORD(MainViewModel, placeholder)
};

// The view contract.

class MainViewDelegate : public ViewLifecycle {
 public:
  virtual void didTripleShake() = 0;
  // The window's shortcut for the tab at `position` in the menu (0 the first).
  virtual void didChooseTab(std::size_t position) = 0;
};

class MainViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<MainViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<MainViewDelegate> delegate) = 0;
  virtual void renderMain(const MainViewModel& viewModel) = 0;
  // A line over the open tab saying why the screens were built anew (the household changed under
  // them), until the member dismisses it.
  virtual void showHouseholdNotice(const std::string& text) = 0;
};

class MainViewControllable : public virtual ViewControllable {
 public:
  virtual void showTabBar(std::shared_ptr<SideMenuViewControllable> child) = 0;
  virtual void showContent(std::shared_ptr<ViewControllable> child) = 0;
  virtual void clearContent() = 0;
  virtual void showCrashOverlay(std::shared_ptr<CrashViewControllable> child) = 0;
  virtual void hideCrashOverlay() = 0;
};

class MainView : public MainViewable, public MainViewControllable {};

class MainViewFactory {
 public:
  virtual ~MainViewFactory() = default;
  virtual std::shared_ptr<MainView> create() = 0;
  virtual std::shared_ptr<SideMenuViewFactory> sideMenuViewFactory() = 0;
  virtual std::shared_ptr<HomeViewFactory> homeViewFactory() = 0;
  virtual std::shared_ptr<CalendarViewFactory> calendarViewFactory() = 0;
  virtual std::shared_ptr<GroceriesViewFactory> groceriesViewFactory() = 0;
  virtual std::shared_ptr<BudgetViewFactory> budgetViewFactory() = 0;
  virtual std::shared_ptr<CrashViewFactory> crashViewFactory() = 0;
};

// The unit's interfaces.

class MainRouting : public virtual ViewableRouting {
 public:
  virtual void attachTabBar() = 0;
  virtual void routeToHome() = 0;
  virtual void routeToCalendar() = 0;
  virtual void routeToGroceries() = 0;
  virtual void routeToBudget() = 0;
  virtual void routeAwayFromContent() = 0;
  virtual void popCurrentContentToRoot() = 0;
  virtual void highlightMenu(const std::optional<std::string>& itemId) = 0;
  virtual void routeToCrash() = 0;
  virtual void routeAwayFromCrash() = 0;
};

// The main unit as the root and the open-root workflow drive it. Each finishes at once.
class MainActionableItem : public virtual Interactable {
 public:
  virtual Task<void> showHome() = 0;
  virtual Task<void> showBudget() = 0;
  virtual Task<void> showDefault() = 0;
};

class MainInteractable : public virtual Interactable,
                         public MainActionableItem,
                         public SideMenuListener,
                         public HomeListener,
                         public CalendarListener,
                         public GroceriesListener,
                         public BudgetListener,
                         public CrashListener {
 public:
  virtual std::shared_ptr<MainRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<MainRouting> router) = 0;
};

class MainListener {
 public:
  virtual ~MainListener() = default;
  virtual void didLogout(MainInteractable& interactor) = 0;
  virtual void didDeleteAccount(MainInteractable& interactor, std::weak_ptr<AccountDeletionReply> reply) = 0;
  virtual void didChangeHousehold(MainInteractable& interactor) = 0;
};

class MainPresentable : public virtual BasePresentable {
 public:
  virtual void presentHouseholdNotice(const std::string& text) = 0;
};

class MainPresentableListener {
 public:
  virtual ~MainPresentableListener() = default;
  virtual void tripleShake() = 0;
  // Opens the tab at `position` in the menu, as choosing it there does; nothing when the menu has
  // no such entry.
  virtual void chooseTab(std::size_t position) = 0;
};

// A new authenticated client on every call.
using AuthApiClientFactory = std::function<std::shared_ptr<AuthenticatedApiClient>()>;

class MainDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<SessionManagerInterface> sessionManager() const = 0;
  virtual std::shared_ptr<MainViewFactory> mainViewFactory() const = 0;
  virtual AuthApiClientFactory authApiClientFactory() const = 0;
  virtual std::shared_ptr<LocationController> locationController() const = 0;
  // The household the program's clients name; none for a program whose clients name none.
  virtual std::shared_ptr<HouseholdScope> householdScope() const { return nullptr; }
};

class MainBuildable {
 public:
  virtual ~MainBuildable() = default;
  virtual std::shared_ptr<MainRouting> build(std::weak_ptr<MainListener> listener) = 0;
};

}  // namespace pelmora
