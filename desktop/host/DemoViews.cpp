/*
 * Builds fixed view models and the screens rendered from them, so screens can be looked at without
 * a service. Every callback is the empty function, and each screen is rendered once before it is
 * returned. Pages built on a view holder put the holder's widget into a navigation screen and
 * attach a HolderKeeper child to that screen, so the holder lives as long as the page. The shell
 * joins a side menu and a main screen through one choose function, which both the menu and the tab
 * keys call.
 */
#include "desktop/host/DemoViews.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/home/HomeScreen.h"
#include "desktop/screens/home/HouseholdViewHolder.h"
#include "desktop/screens/signin/LoginScreen.h"
#include "desktop/screens/shell/MainScreen.h"
#include "desktop/screens/shell/SideMenuScreen.h"
#include "desktop/screens/addtransaction/AddTransactionViewHolder.h"
#include "desktop/screens/budget/BudgetScreen.h"

#include <QGridLayout>
#include <QPointer>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::DemoViews {

namespace {

// Passed as every action and button callback, so clicking in a demo changes nothing.
void nothing() {}

// Each word's first letter upper case.
QString capitalised(const std::string& id) {
  QString text = QString::fromStdString(id);
  // Starts true so the first character is raised, and any whitespace sets it again. Only first
  // letters change and the rest stays as given: "add place" becomes "Add Place", and "budget"
  // becomes "Budget".
  bool wordStart = true;
  for (QChar& character : text) {
    if (character.isSpace()) {
      wordStart = true;
    } else if (wordStart) {
      character = character.toUpper();
      wordStart = false;
    }
  }
  return text;
}

// The holder owns its form; the page keeps the holder alive for as long as it is shown.
class HolderKeeper final : public QObject {
 public:
  // As a child of the page it is deleted with the page, which drops this reference to the holder.
  // The void pointer still destroys the holder as its own type, because the shared pointer keeps
  // the deleter it was made with.
  HolderKeeper(std::shared_ptr<void> holder, QObject* parent) : QObject(parent), holder_(std::move(holder)) {}

 private:
  std::shared_ptr<void> holder_;
};

}  // namespace

BudgetViewModel budgetViewModel() {
  BudgetViewModel model;
  model.title = "Budget";
  model.month = "2026-09";
  model.monthLabel = "September 2026";
  model.spent = "$2,691.00";
  model.income = "$6,500.00";
  model.net = "+$3,809.00";
  model.netIsPositive = true;
  model.categories = {{"Rent", "$1,200.00", 0.45},
                      {"Groceries", "$620.00", 0.23},
                      {"Dining", "$410.00", 0.15},
                      {"Utilities", "$280.00", 0.1}};
  model.trend = {{"Jun", 2900, 6500}, {"Jul", 3100, 6500}, {"Aug", 2450, 6500}, {"Sep", 2691, 6500}};
  model.transactions = {
      {"1", "Brambleway Market", "Sep 12 \u00B7 Groceries", "-$84.20", true},
      {"2", "Paycheck", "Sep 1 \u00B7 Salary", "+$3,250.00", false},
      {"3", "Northvale Power & Water", "Sep 9 \u00B7 Utilities", "-$142.55", true},
  };
  model.isLoading = false;
  return model;
}

AddTransactionViewModel addTransactionViewModel() {
  AddTransactionViewModel model;
  model.type = "expense";
  model.amountDisplay = "\u2212$84.20";
  model.category = "Groceries";
  model.merchant = "";
  model.occurredOn = "2026-09-15";
  model.occurredOnLabel = "Mon, Sep 15 2026";
  model.occurredYear = 2026;
  model.occurredMonth = 9;
  model.occurredDay = 15;
  model.canSave = true;
  model.isSaving = false;
  return model;
}

HomeViewModel homeViewModel() {
  HomeViewModel model;
  model.welcome = "";
  model.email = "demo@example.com";
  model.mapExpanded = false;
  model.locationPermission = LocationPermissionState::PRIMING;
  model.beginAddPlaceSignal = 0;
  model.reradiGreeting =
      "At your service, sir. You're +$1,965.80 net this month, next up is Soccer practice, and 3 on the grocery list.";
  model.budgetSummary = "This month \u00B7 +$1,965.80 net";
  model.groceriesSummary = "3 of 3 to buy";
  model.calendarSummary = "Soccer practice \u00B7 Sep 18, 4:00 PM";
  return model;
}

HouseholdViewModel householdViewModel() {
  HouseholdViewModel model;
  model.familyName = "The Okafor-Lind Household";
  model.members = {{"1", "Ada", "Owner", true, true}, {"2", "Teo", "Member", false, false}};
  model.amOwner = true;
  model.canLeave = true;
  model.isLoading = false;
  return model;
}

std::vector<MenuItemVm> shellMenuItems() {
  return {{"home", "Home", "house.fill"},
          {"calendar", "Calendar", "calendar"},
          {"groceries", "Groceries", "cart.fill"},
          {"budget", "Budget", "dollarsign.circle.fill"}};
}

QWidget* budgetScreen() {
  auto* screen = new BudgetScreen(nothing, nothing, nothing);
  screen->render(budgetViewModel());
  return screen;
}

QWidget* homeScreen() {
  auto* screen = new HomeScreen(HomeScreen::Actions{nothing, nothing, nothing, nothing, nothing, nothing});
  screen->render(homeViewModel());
  return screen;
}

QWidget* householdPage() {
  // Shared so that the HolderKeeper below can keep a reference after this function returns.
  auto holder = std::make_shared<HouseholdViewHolder>();
  holder->renderHousehold(householdViewModel());
  // Back does nothing, and the right-hand slot is left empty.
  auto* page =
      new TamselNavScreen(QStringLiteral("Household"), QStringLiteral("Back"), nothing, nullptr, holder->makeNSView());
  new HolderKeeper(holder, page);
  return page;
}

QWidget* loginPage() {
  auto* form = new LoginScreen([](const LoginViewModel&) {});
  return new TamselNavScreen(QStringLiteral("Log in"), QStringLiteral("Back"), nothing, nullptr, form);
}

QWidget* addTransactionPage() {
  auto holder = std::make_shared<AddTransactionViewHolder>();
  holder->renderAddTransaction(addTransactionViewModel());
  auto* save = new NavBarTextButton(QStringLiteral("Save"), true, nothing);
  auto* page = new TamselNavScreen(QStringLiteral("New transaction"), QStringLiteral("Cancel"), nothing, save,
                                   holder->makeNSView());
  new HolderKeeper(holder, page);
  return page;
}

QWidget* previewContent(const std::string& id) {
  // Only the budget id has a real screen; any other id, an unknown one included, gets its name as
  // a label.
  if (id == "budget") {
    return budgetScreen();
  }
  auto* view = new QWidget;
  // One cell with no margins, so the label is centred in the whole view.
  auto* grid = new QGridLayout(view);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* label = new TamselLabel(capitalised(id), TamselFont::system(22, QFont::Bold), Tamsel::ink(), Qt::AlignLeft);
  grid->addWidget(label, 0, 0, Qt::AlignCenter);
  return view;
}

QWidget* shell() {
  auto* main = new MainScreen;
  // Guards the captured pointer: once the main screen is deleted, choose returns without touching
  // it.
  QPointer<MainScreen> weakMain(main);
  // Choosing an entry, from the menu or with the window's tab keys, re-renders the menu with it
  // and swaps the content, as main would.
  auto menu = std::make_shared<QPointer<SideMenuScreen>>();
  // The menu is reached through a shared QPointer because the side menu is built with this very
  // function. The pointer is filled only once the menu exists, and until then, or after the menu
  // is deleted, choose does nothing.
  auto choose = [weakMain, menu](const std::string& id) {
    if (weakMain == nullptr || *menu == nullptr) {
      return;
    }
    (*menu)->render(shellMenuItems(), id);
    // Read before showContent replaces it, so the old widget can still be handed to releaseLater.
    QWidget* previous = weakMain->contentChild();
    weakMain->showContent(previewContent(id));
    // Ours alone: no view holder keeps preview content.
    releaseLater(previous);
  };
  auto* sideMenu = new SideMenuScreen(choose);
  *menu = sideMenu;
  // Tab positions index shellMenuItems: position 3 chooses "budget", and 4 or more is ignored,
  // since there are four entries.
  main->setOnChooseTab([choose](std::size_t position) {
    const std::vector<MenuItemVm> items = shellMenuItems();
    if (position < items.size()) {
      choose(items[position].id);
    }
  });
  // Starts on "budget" to match the content shown below, so the menu and the content agree before
  // any choice.
  sideMenu->render(shellMenuItems(), std::string("budget"));
  main->showSidebar(sideMenu);
  main->showContent(previewContent("budget"));
  return main;
}

}  // namespace pelmora::DemoViews
