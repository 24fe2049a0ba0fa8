// What a keyboard and a screen reader reach on the home tab: the page's news card by card, the
// recent activity as a list, the keyboard kept across renders and after location is allowed, and
// the account page telling who is signed in as it opens.

#include "desktop/kit/TamselNavBar.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/home/FamilyMapView.h"
#include "desktop/screens/home/HomeScreen.h"
#include "desktop/screens/home/HomeViewHolder.h"
#include "desktop/screens/home/SettingsViewHolder.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::testing {
namespace {

// What a reader speaks of a control: its name, then its description.
QString heard(QWidget* control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
  const QString more = face->text(QAccessible::Description);
  return more.isEmpty() ? face->text(QAccessible::Name) : face->text(QAccessible::Name) + ", " + more;
}

QString focusName() {
  return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QStringLiteral("none");
}

HomeViewModel newsModel() {
  HomeViewModel model;
  model.email = "bea@example.com";
  model.locationPermission = LocationPermissionState::PRIMING;
  model.reradiGreeting = "At your service, sir. 4 on the grocery list.";
  model.budgetSummary = "This month \u00b7 +$3,878.50 net";
  model.groceriesSummary = "4 of 5 to buy";
  model.calendarSummary = "Dentist \u00b7 Dec 15, 9:30 AM";
  model.members = {{"m1", "Sam", "S", 1, 1, ""}, {"m2", "Noor", "N", 1, 1, ""}};
  model.memberCount = 2;
  model.activity = {{"calendar", "Dentist", "Dec 15 9:30 AM", false}, {"cart.fill", "4 items to buy", "", false}};
  return model;
}

// The page's news is reached by Tab, each card spoken with its heading and its line, and the recent
// activity is a list like the others: one stop, named, its rows one after another on Down.
TEST(HomeNewsTest, TheNewsIsReachedByTabAndSpokenWithItsHeading) {
  ScreenWindow window;
  auto holder = std::make_shared<HomeViewHolder>();
  window.show(holder->makeNSView());
  holder->renderHome(newsModel());
  pumpEvents();
  holder->screen()->accountButton()->setFocus(Qt::TabFocusReason);
  std::vector<QString> stops;
  for (int i = 0; i < 9; ++i) {
    window.key(Qt::Key_Tab);
    stops.push_back(heard(QApplication::focusWidget()));
  }
  EXPECT_EQ(
      stops,
      (std::vector<QString>{
          "Enable location", "Family, 2 in your household", "Reradi, At your service, sir. 4 on the grocery list.",
          QString::fromUtf8("Budget, This month \u00b7 +$3,878.50 net"), "Groceries, 4 of 5 to buy",
          QString::fromUtf8("Calendar, Dentist \u00b7 Dec 15, 9:30 AM"), QString::fromUtf8("\uFF0B Expense"),
          QString::fromUtf8("\u2713 Check in"), "Dentist, Dec 15 9:30 AM"}));
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(QApplication::focusWidget())->parent();
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), "Recent");
  EXPECT_EQ(list->childCount(), 2);
  window.key(Qt::Key_Down);
  EXPECT_EQ(heard(QApplication::focusWidget()), "4 items to buy");

  for (int i = 0; i < 4; ++i) window.key(Qt::Key_Backtab);
  ASSERT_EQ(focusName(), "home.card.groceries");
  window.save("home-groceries-focused");
}

// Home renders anew as its data comes: the keyboard stays on its card, silent while the card says
// the same, and the new card says what changed; a row of the recent list likewise.
TEST(HomeNewsTest, ARenderKeepsTheKeyboardOnItsCard) {
  ScreenWindow window;
  auto holder = std::make_shared<HomeViewHolder>();
  window.show(holder->makeNSView());
  holder->renderHome(newsModel());
  pumpEvents();
  QPointer<QWidget> groceries = window.findVisible("home.card.groceries");
  groceries->setFocus(Qt::TabFocusReason);
  holder->renderHome(newsModel());
  pumpEvents();
  EXPECT_EQ(QApplication::focusWidget(), groceries.data()) << "the same card, nothing spoken";

  HomeViewModel fewer = newsModel();
  fewer.groceriesSummary = "3 of 5 to buy";
  holder->renderHome(fewer);
  pumpEvents();
  EXPECT_EQ(focusName(), "home.card.groceries");
  EXPECT_EQ(heard(QApplication::focusWidget()), "Groceries, 3 of 5 to buy");

  window.findVisible("home.recentList")->findChildren<QWidget*>("home.activity")[1]->setFocus(Qt::TabFocusReason);
  fewer.activity[1].text = "3 items to buy";
  holder->renderHome(fewer);
  pumpEvents();
  EXPECT_EQ(heard(QApplication::focusWidget()), "3 items to buy") << "the same row of the new list";
}

// "Allow" on the question the card opened puts the map in the card's place: the keyboard goes to
// the map, whether the card still had it or the question over the window held it.
TEST(HomeNewsTest, AllowingLocationFromTheCardPutsTheKeyboardOnTheMap) {
  for (const bool questionOpen : {false, true}) {
    SCOPED_TRACE(questionOpen ? "answered in a question over the window" : "the card had the keyboard");
    ScreenWindow window;
    auto holder = std::make_shared<HomeViewHolder>();
    window.show(holder->makeNSView());
    holder->renderHome(newsModel());
    pumpEvents();
    window.findVisible("home.enableLocation")->setFocus(Qt::TabFocusReason);
    QWidget question;
    if (questionOpen) {
      question.show();
      QApplication::setActiveWindow(&question);
      ASSERT_TRUE(pumpEventsUntil([&] { return QApplication::activeWindow() == &question; }));
    }
    HomeViewModel granted = newsModel();
    granted.locationPermission = LocationPermissionState::GRANTED;
    holder->renderHome(granted);
    if (questionOpen) {
      question.hide();
      QApplication::setActiveWindow(window.widget());
    }
    ASSERT_TRUE(pumpEventsUntil([&] { return QApplication::focusWidget() == holder->screen()->mapView()->map(); }))
        << focusName().toStdString();
  }
}

// The account page opens on its first button, which says neither the page nor whose account it
// is: a reader is told both.
TEST(HomeNewsTest, TheAccountPageTellsItsTitleAndWhoIsSignedInAsItOpens) {
  ScreenWindow window;
  auto holder = std::make_shared<HomeViewHolder>();
  window.show(holder->makeNSView());
  holder->renderHome(newsModel());
  pumpEvents();
  ListeningReader reader;
  auto settings = std::make_shared<SettingsViewHolder>();
  settings->renderSettings(SettingsViewModel{"demo@example.com", false, std::nullopt});
  holder->showSettings(settings);
  ASSERT_TRUE(pumpEventsUntil([&] { return !reader.spoken().empty(); }));
  EXPECT_EQ(reader.spoken(), std::vector<QString>{"Account. Signed in as demo@example.com"});
  EXPECT_EQ(focusName(), "settings.household");
}

}  // namespace
}  // namespace pelmora::testing
