/*
 * Fakes for the top of the unit tree, so the root, landing, signed-in shell and tabs can be built
 * together in a test. FakeRootViewFactory owns the landing, main and join factories.
 * FakeMainViewFactory owns the side menu, four tab factories and the crash factory, so every view
 * made anywhere in the tree can be reached from the root factory. Views that host children log
 * each show and remove and hold the child they were given, so a test can check both the order of
 * screen changes and what is on screen now. The main factory also records which child factories
 * were asked for.
 */
#pragma once

// Fake views of the root and the signed-in shell, and the minimal fakes of the planner tabs' views,
// so the whole unit tree can be built and driven in a test.

#include "features/household/main/MainContracts.h"
#include "features/household/root/RootContracts.h"
#include "tests/features/household/PagesFakes.h"
#include "tests/features/household/ShellFakes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

class FakeRootView final : public FakeView<RootView, RootViewDelegate> {
 public:
  explicit FakeRootView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Root renders are stored but not logged, so the log holds only screen changes.
  void renderRoot(const RootViewModel& viewModel) override { renders.add(viewModel); }
  // Each show keeps its child until the matching remove resets it; a second show replaces the
  // child without writing a remove entry.
  void showLanding(std::shared_ptr<LandingViewControllable> child) override {
    log_->add("root.showLanding");
    landing = std::move(child);
  }
  void removeLanding() override {
    log_->add("root.removeLanding");
    landing.reset();
  }
  void showMain(std::shared_ptr<MainViewControllable> child) override {
    log_->add("root.showMain");
    main = std::move(child);
  }
  void removeMain() override {
    log_->add("root.removeMain");
    main.reset();
  }
  void showJoin(std::shared_ptr<JoinFamilyViewControllable> child) override {
    log_->add("root.showJoin");
    join = std::move(child);
  }
  void removeJoin() override {
    log_->add("root.removeJoin");
    join.reset();
  }

  Renders<RootViewModel> renders;
  std::shared_ptr<LandingViewControllable> landing;
  std::shared_ptr<MainViewControllable> main;
  std::shared_ptr<JoinFamilyViewControllable> join;

 private:
  std::shared_ptr<CallLog> log_;
};

// Names the tab whose view the main view is given.
inline std::string tabOf(const std::shared_ptr<ViewControllable>& child) {
  // Checks the tab view types in a fixed order, so a calendar view gives "calendar". A child of
  // none of these types gives "unknown", and a null child gives "null".
  if (std::dynamic_pointer_cast<HomeView>(child)) return "home";
  if (std::dynamic_pointer_cast<CalendarView>(child)) return "calendar";
  if (std::dynamic_pointer_cast<GroceriesView>(child)) return "groceries";
  if (std::dynamic_pointer_cast<BudgetView>(child)) return "budget";
  return child ? "unknown" : "null";
}

class FakeMainView final : public FakeView<MainView, MainViewDelegate> {
 public:
  explicit FakeMainView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // The model is ignored; only the fact of a render is logged.
  void renderMain(const MainViewModel&) override { log_->add("main.render"); }
  // Notices are collected in their own list and are not logged.
  void showHouseholdNotice(const std::string& text) override { notices.push_back(text); }
  std::vector<std::string> notices;
  // Only logs; unlike the content and the overlay, the tab bar's child is not kept.
  void showTabBar(std::shared_ptr<SideMenuViewControllable> child) override {
    log_->add(child ? "main.showTabBar" : "main.showTabBar(null)");
  }
  void showContent(std::shared_ptr<ViewControllable> child) override {
    // Logs which tab's view is shown, for example "main.showContent budget", and keeps that view
    // as the current content.
    log_->add("main.showContent " + tabOf(child));
    content = std::move(child);
  }
  void clearContent() override {
    log_->add("main.clearContent");
    content.reset();
  }
  void showCrashOverlay(std::shared_ptr<CrashViewControllable> child) override {
    log_->add(child ? "main.showCrashOverlay" : "main.showCrashOverlay(null)");
    overlay = std::move(child);
  }
  void hideCrashOverlay() override {
    log_->add("main.hideCrashOverlay");
    overlay.reset();
  }
  void tripleShake() {
    send([](MainViewDelegate& d) { d.didTripleShake(); });
  }
  // The position is captured by value, so the lambda keeps its own copy.
  void chooseTab(std::size_t position) {
    send([position](MainViewDelegate& d) { d.didChooseTab(position); });
  }

  std::shared_ptr<ViewControllable> content;
  std::shared_ptr<CrashViewControllable> overlay;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeCalendarView final : public FakeView<CalendarView, CalendarViewDelegate> {
 public:
  explicit FakeCalendarView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Calendar renders are kept but not logged; showing or hiding the add and edit forms only logs,
  // and the child is dropped.
  void renderCalendar(const CalendarViewModel& viewModel) override { renders.add(viewModel); }
  void showAddEvent(std::shared_ptr<AddCalendarEventViewControllable>) override { log_->add("calendar.showAddEvent"); }
  void hideAddEvent() override { log_->add("calendar.hideAddEvent"); }
  void showEditEvent(std::shared_ptr<EditCalendarEventViewControllable>) override {
    log_->add("calendar.showEditEvent");
  }
  void hideEditEvent() override { log_->add("calendar.hideEditEvent"); }
  Renders<CalendarViewModel> renders;

 private:
  std::shared_ptr<CallLog> log_;
};

// The tabs' forms are never opened by these tests: their factories give no view.
class FakeCalendarViewFactory final : public CalendarViewFactory {
 public:
  explicit FakeCalendarViewFactory(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Every create adds a new calendar view to made and returns it, so the newest is made.back().
  std::shared_ptr<CalendarView> create() override {
    made.push_back(std::make_shared<FakeCalendarView>(log_));
    return made.back();
  }
  std::shared_ptr<AddCalendarEventViewFactory> addCalendarEventViewFactory() override { return nullptr; }
  std::shared_ptr<EditCalendarEventViewFactory> editCalendarEventViewFactory() override { return nullptr; }
  std::vector<std::shared_ptr<FakeCalendarView>> made;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeGroceriesView final : public FakeView<GroceriesView, GroceriesViewDelegate> {
 public:
  explicit FakeGroceriesView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Same pattern as the calendar fake: renders are kept, and the add and edit form calls are only
  // logged.
  void renderGroceries(const GroceriesViewModel& viewModel) override { renders.add(viewModel); }
  void showAddItem(std::shared_ptr<AddGroceryItemViewControllable>) override { log_->add("groceries.showAddItem"); }
  void hideAddItem() override { log_->add("groceries.hideAddItem"); }
  void showEditItem(std::shared_ptr<EditGroceryItemViewControllable>) override { log_->add("groceries.showEditItem"); }
  void hideEditItem() override { log_->add("groceries.hideEditItem"); }
  Renders<GroceriesViewModel> renders;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeGroceriesViewFactory final : public GroceriesViewFactory {
 public:
  explicit FakeGroceriesViewFactory(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Every create adds a new groceries view to made and returns it.
  std::shared_ptr<GroceriesView> create() override {
    made.push_back(std::make_shared<FakeGroceriesView>(log_));
    return made.back();
  }
  std::shared_ptr<AddGroceryItemViewFactory> addGroceryItemViewFactory() override { return nullptr; }
  std::shared_ptr<EditGroceryItemViewFactory> editGroceryItemViewFactory() override { return nullptr; }
  std::vector<std::shared_ptr<FakeGroceriesView>> made;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeBudgetView final : public FakeView<BudgetView, BudgetViewDelegate> {
 public:
  explicit FakeBudgetView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void renderBudget(const BudgetViewModel& viewModel) override { renders.add(viewModel); }
  void showAddTransaction(std::shared_ptr<AddTransactionViewControllable>) override {
    log_->add("budget.showAddTransaction");
  }
  void hideAddTransaction() override { log_->add("budget.hideAddTransaction"); }
  // Forwards the add-transaction tap to the delegate; it is the only budget action this fake
  // drives.
  void tapAddTransaction() {
    send([](BudgetViewDelegate& d) { d.didTapAddTransaction(); });
  }
  Renders<BudgetViewModel> renders;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeAddTransactionView final : public FakeView<AddTransactionView, AddTransactionViewDelegate> {
 public:
  explicit FakeAddTransactionView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Only the fact of a render is logged; the model is not kept.
  void renderAddTransaction(const AddTransactionViewModel&) override { log_->add("addTransaction.render"); }

 private:
  std::shared_ptr<CallLog> log_;
};

using FakeAddTransactionViewFactory = FakeFactoryOf<AddTransactionViewFactory, FakeAddTransactionView>;

class FakeBudgetViewFactory final : public BudgetViewFactory {
 public:
  // addTransaction is declared above log_, so it copies the parameter before log_ takes it over.
  explicit FakeBudgetViewFactory(std::shared_ptr<CallLog> log)
      : addTransaction(std::make_shared<FakeAddTransactionViewFactory>(log)), log_(std::move(log)) {}
  std::shared_ptr<BudgetView> create() override {
    made.push_back(std::make_shared<FakeBudgetView>(log_));
    return made.back();
  }
  // Unlike the calendar and groceries form factories, this one is a working fake, so an
  // add-transaction form opened from the budget view has a view to create.
  std::shared_ptr<AddTransactionViewFactory> addTransactionViewFactory() override { return addTransaction; }
  std::shared_ptr<FakeAddTransactionViewFactory> addTransaction;
  std::vector<std::shared_ptr<FakeBudgetView>> made;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeMainViewFactory final : public MainViewFactory {
 public:
  // All six child factories copy the parameter before log_ moves it, which relies on their being
  // declared above log_.
  explicit FakeMainViewFactory(std::shared_ptr<CallLog> log)
      : sideMenu(std::make_shared<FakeSideMenuViewFactory>(log)),
        home(std::make_shared<FakeHomeViewFactory>(log)),
        calendar(std::make_shared<FakeCalendarViewFactory>(log)),
        groceries(std::make_shared<FakeGroceriesViewFactory>(log)),
        budget(std::make_shared<FakeBudgetViewFactory>(log)),
        crash(std::make_shared<FakeCrashViewFactory>(log)),
        log_(std::move(log)) {}

  std::shared_ptr<MainView> create() override {
    made.push_back(std::make_shared<FakeMainView>(log_));
    return made.back();
  }
  // Every getter goes through asked, so each lookup is recorded by name before the shared factory
  // is returned; the same object comes back each time.
  std::shared_ptr<SideMenuViewFactory> sideMenuViewFactory() override { return asked("sideMenu", sideMenu); }
  std::shared_ptr<HomeViewFactory> homeViewFactory() override { return asked("home", home); }
  std::shared_ptr<CalendarViewFactory> calendarViewFactory() override { return asked("calendar", calendar); }
  std::shared_ptr<GroceriesViewFactory> groceriesViewFactory() override { return asked("groceries", groceries); }
  std::shared_ptr<BudgetViewFactory> budgetViewFactory() override { return asked("budget", budget); }
  std::shared_ptr<CrashViewFactory> crashViewFactory() override { return asked("crash", crash); }
  std::shared_ptr<FakeMainView> last() const { return made.empty() ? nullptr : made.back(); }

  std::shared_ptr<FakeSideMenuViewFactory> sideMenu;
  std::shared_ptr<FakeHomeViewFactory> home;
  std::shared_ptr<FakeCalendarViewFactory> calendar;
  std::shared_ptr<FakeGroceriesViewFactory> groceries;
  std::shared_ptr<FakeBudgetViewFactory> budget;
  std::shared_ptr<FakeCrashViewFactory> crash;
  std::vector<std::shared_ptr<FakeMainView>> made;
  // How often each child factory was asked for.
  std::vector<std::string> asks;

 private:
  template <class Factory>
  std::shared_ptr<Factory> asked(const std::string& name, std::shared_ptr<Factory> factory) {
    // Names are appended in call order, so asking twice for one factory leaves two entries.
    asks.push_back(name);
    return factory;
  }
  std::shared_ptr<CallLog> log_;
};

class FakeRootViewFactory final : public RootViewFactory {
 public:
  explicit FakeRootViewFactory(std::shared_ptr<CallLog> log)
      : landing(std::make_shared<FakeLandingViewFactory>(log)),
        main(std::make_shared<FakeMainViewFactory>(log)),
        join(std::make_shared<FakeJoinViewFactory>(log)),
        log_(std::move(log)) {}
  std::shared_ptr<RootView> create() override {
    // Only the newest root view is kept; a second create replaces it, unlike the made lists of the
    // other factories.
    view = std::make_shared<FakeRootView>(log_);
    return view;
  }
  // These getters return the same child factories for this factory's whole life.
  std::shared_ptr<LandingViewFactory> landingViewFactory() override { return landing; }
  std::shared_ptr<MainViewFactory> mainViewFactory() override { return main; }
  std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() override { return join; }

  std::shared_ptr<FakeLandingViewFactory> landing;
  std::shared_ptr<FakeMainViewFactory> main;
  std::shared_ptr<FakeJoinViewFactory> join;
  std::shared_ptr<FakeRootView> view;

 private:
  std::shared_ptr<CallLog> log_;
};

}  // namespace pelmora::testing
