// Where the keyboard is after a page or a question closes, in the signed-in window and on landing:
// back on what opened it, on the row now in its place when that row went, never nowhere. Checked
// by the widget that has the focus. And what a page covers is hidden while it is shown.

#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/screens/shell/MainScreen.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"
#include "tests/screens/ScreenTree.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QDate>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace pelmora::testing {
namespace {

QWidget* focused() { return QApplication::focusWidget(); }
std::string focusedName() { return focused() != nullptr ? focused()->objectName().toStdString() : ""; }

// The list a widget lies in, or nothing.
TamselList* listAround(QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* list = qobject_cast<TamselList*>(widget)) return list;
  }
  return nullptr;
}

class FocusComesBackTest : public ::testing::Test {
 protected:
  void SetUp() override { userId = *tree.service.userIdOf(ScreenTree::kEmail); }

  void signIn() {
    tree.launch();
    ASSERT_TRUE(tree.signInToHome());
  }

  // Gives a control the keyboard as Tab would, then presses `key` on it.
  void pressOn(QWidget* control, Qt::Key key) const {
    ASSERT_NE(control, nullptr);
    tree.window.widget()->setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::TabFocusReason);
    tree.window.key(key);
  }

  // The screen's list with `rows` rows once shown; the keyboard enters it and goes down to `row`.
  TamselList* enterList(const char* screenName, int rows, int row) {
    TamselList* list = nullptr;
    const bool shown = pumpEventsUntil([&] {
      for (auto* candidate : tree.window.widget()->findChildren<TamselList*>()) {
        if (candidate->isVisible() && candidate->count() == rows &&
            tree.window.findVisible(screenName)->isAncestorOf(candidate)) {
          list = candidate;
        }
      }
      return list != nullptr;
    });
    if (!shown) return nullptr;
    const std::vector<QWidget*> stops = TamselFocus::tabStops(list);
    if (stops.empty()) return nullptr;
    stops.front()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < row; ++i) tree.window.key(Qt::Key_Down);
    return list->indexOf(focused()) == row ? list : nullptr;
  }

  ScreenTree tree;
  std::string userId;
};

// A page closed by saving, by deleting, or by a question answered on it: the keyboard is on the row
// that opened it, or on the row now in its place, once the list is back.
struct RowCase {
  const char* name;
  Qt::Key tab;
  const char* screen;
  int row;
  // Closes the page the row opened; `expected` rows remain.
  std::function<void()> close;
  int expected;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class RowFocusCases : public FocusComesBackTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowFocusCases, TheKeyboardIsOnTheRowOrTheRowInItsPlace) {
  const RowCase& test = GetParam();
  const QDate day = QDate::currentDate().addDays(2);
  for (const char* title : {"Dentist", "Picnic", "Swim"}) {
    tree.service.addEvent(userId, title, day.toString(Qt::ISODate).toStdString(), "09:30");
  }
  for (const char* item : {"Milk", "Bread", "Eggs"}) tree.service.addGrocery(userId, item);
  signIn();
  tree.window.key(test.tab, Qt::ControlModifier);
  TamselList* list = enterList(test.screen, 3, test.row);
  ASSERT_NE(list, nullptr) << "the keyboard reaches row " << test.row;
  QPointer<TamselList> guard(list);
  tree.window.key(Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() != nullptr; })) << "Return opens the row";

  // Every control the keyboard visits from here on: a reader speaks each. And whether it was in
  // the list: once back on a row, the keyboard stays among the rows.
  std::vector<std::string> visited;
  std::vector<bool> inList;
  const auto watch =
      QObject::connect(qApp, &QApplication::focusChanged, [&visited, &inList, guard](QWidget*, QWidget* now) {
        if (now == nullptr) return;
        visited.push_back(now->objectName().toStdString());
        inList.push_back(guard != nullptr && listAround(now) == guard);
      });
  test.close();
  ASSERT_TRUE(pumpEventsUntil([&] {
    return tree.page() == nullptr && guard != nullptr && guard->isVisible() && guard->count() == test.expected;
  })) << "page '"
      << tree.pageTitle() << "', list "
      << (guard == nullptr     ? "gone"
          : guard->isVisible() ? "shown"
                               : "hidden");
  // A closed question hands the window back; with no window manager here, the test does.
  tree.window.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(tree.window.widget()));
  ASSERT_TRUE(pumpEventsUntil([&] { return listAround(focused()) == guard; }))
      << "the keyboard is on '" << focusedName() << "'";
  EXPECT_EQ(guard->indexOf(focused()), std::min(test.row, test.expected - 1));
  EXPECT_TRUE(TamselFocus::showsRing(*focused())) << "the keyboard put it there";
  QObject::disconnect(watch);
  EXPECT_EQ(std::count(visited.begin(), visited.end(), "nav.plus"), 0)
      << "the list loading again leaves the keyboard on its way to the row: " << ::testing::PrintToString(visited);
  const auto back = std::find(inList.begin(), inList.end(), true);
  EXPECT_TRUE(std::all_of(back, inList.end(), [](bool in) { return in; }))
      << "the keyboard left the rows while the list loaded again: " << ::testing::PrintToString(visited);
}

// The page opens in its name or title field, filled once the record is in.
void waitForTheFilledField() {
  ASSERT_TRUE(pumpEventsUntil([] {
    auto* title = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return title != nullptr && !title->text().isEmpty();
  }));
}

void saveByReturn() {
  waitForTheFilledField();
  QTest::keyClicks(QApplication::focusWidget(), " again");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void closeByEscape() {
  waitForTheFilledField();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

void pressOnPage(const QString& title) {
  QWidget* page = nullptr;
  for (auto* candidate : QApplication::activeWindow()->findChildren<TamselNavScreen*>()) {
    if (candidate->isVisible()) page = candidate;
  }
  ASSERT_NE(page, nullptr);
  TamselButton* button = buttonTitled(page, title);
  ASSERT_NE(button, nullptr);
  page->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Space);
}

void answerTheQuestion(const char* name, const char* answer) {
  TamselAlert* question = nullptr;
  ASSERT_TRUE(pumpEventsUntil([&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() == name && window->isVisible()) question = qobject_cast<TamselAlert*>(window);
    }
    return question != nullptr;
  }));
  question->button(answer)->accessiblePress();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RowFocusCases,
    ::testing::Values(RowCase{"EventSaved", Qt::Key_2, "calendar", 1, saveByReturn, 3},
                      RowCase{"EventDeletedAfterTheQuestion", Qt::Key_2, "calendar", 2,
                              [] {
                                pressOnPage("Delete event");
                                answerTheQuestion("confirm.deleteEvent", "Delete");
                              },
                              2},
                      RowCase{"GroceryItemDeleted", Qt::Key_3, "groceries", 1, [] { pressOnPage("Delete item"); }, 2},
                      RowCase{"EventLeftByEscape", Qt::Key_2, "calendar", 1, closeByEscape, 3},
                      RowCase{"GroceryItemLeftByEscape", Qt::Key_3, "groceries", 2, closeByEscape, 3}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Places: the page of places closes nothing when one is saved or deleted, yet the keyboard stays on
// "Add a place" after the picker saved, and on the row now in the deleted one's place.
TEST_F(FocusComesBackTest, SavingAndDeletingAPlaceKeepTheKeyboardOnThePlacesPage) {
  tree.service.addPlace(userId, FakePlaceSeed{"Home", std::nullopt, 48.85, 2.35, 150});
  tree.service.addPlace(userId, FakePlaceSeed{"School", std::nullopt, 48.86, 2.36, 150});
  signIn();
  pressOn(tree.window.findVisible("nav.avatar"), Qt::Key_Return);
  ASSERT_EQ(tree.pageTitle(), "Account");
  pressOn(tree.window.findVisible("settings.places"), Qt::Key_Return);
  ASSERT_EQ(tree.pageTitle(), "Places");
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("places.add") != nullptr; }));

  pressOn(tree.window.findVisible("places.add"), Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.pageTitle() == "Add a place"; }));
  tree.window.type(tree.window.findVisible<QLineEdit>("place.search"), "48.8566, 2.3522");
  tree.window.key(Qt::Key_Return);
  tree.window.type(tree.window.findVisible<QLineEdit>("place.name"), "Office");
  tree.window.key(Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.requestCount("POST /places") == 1 && tree.pageTitle() == "Places"; }));
  EXPECT_TRUE(pumpEventsUntil([&] { return focusedName() == "places.add"; }))
      << "the keyboard is on '" << focusedName() << "'";

  TamselList* list = nullptr;
  ASSERT_TRUE(pumpEventsUntil([&] {
    list = listAround(tree.window.findVisible("places.add")->parentWidget()->findChild<TamselList*>());
    return list != nullptr && list->isVisible() && list->count() == 3;
  }));
  QPointer<TamselList> guard(list);
  // Each Delete pressed from the keyboard: the keyboard goes to the row now in its place, never to
  // that row's Delete, so a second Return deletes nothing; with no place left, to "Add a place".
  for (int left = 2; left >= 0; --left) {
    QWidget* remove = TamselFocus::tabStops(guard).back();
    ASSERT_EQ(guard->indexOf(remove), 0);
    ASSERT_TRUE(remove->objectName().startsWith("places.delete.")) << remove->objectName().toStdString();
    pressOn(remove, Qt::Key_Space);
    const auto deletes = [&] {
      const auto lines = tree.requests();
      return std::count_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.rfind("DELETE /places/", 0) == 0; });
    };
    ASSERT_TRUE(pumpEventsUntil([&] { return deletes() == 3 - left; }));
    ASSERT_TRUE(pumpEventsUntil([&] {
      return left > 0 ? guard != nullptr && guard->count() == left : tree.window.findVisible("places.empty") != nullptr;
    }));
    pumpEvents();
    if (left > 0) {
      EXPECT_EQ(focused(), guard->rowWidget(0)) << "the keyboard is on '" << focusedName() << "'";
    } else {
      EXPECT_EQ(focusedName(), "places.add");
    }
  }
}

// The household page opens on its first field, not on Cancel (which Return would press). After a
// rename renders the page again the keyboard is on the name field, which speaks the new name, and
// never on a control the render threw away.
TEST_F(FocusComesBackTest, TheHouseholdPageOpensOnItsNameAndARenameBringsTheKeyboardBackToIt) {
  signIn();
  pressOn(tree.window.findVisible("nav.avatar"), Qt::Key_Return);
  pressOn(tree.window.findVisible("settings.household"), Qt::Key_Return);
  ASSERT_EQ(tree.pageTitle(), "Household");
  EXPECT_TRUE(pumpEventsUntil([&] { return focusedName() == "household.name"; }))
      << "the page opens on '" << focusedName() << "'";
  auto* name = tree.window.findVisible<QLineEdit>("household.name");
  ASSERT_TRUE(pumpEventsUntil([&] { return !name->text().isEmpty(); }));
  name->setText("The Sandersons");
  pressOn(tree.window.findVisible("household.rename"), Qt::Key_Space);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.requestCount("PATCH /household") == 1; }));
  EXPECT_TRUE(pumpEventsUntil([&] { return focusedName() == "household.name"; }))
      << "the keyboard is on '" << focusedName() << "'";
  EXPECT_EQ(name->text(), "The Sandersons");
  EXPECT_TRUE(focused() != nullptr && focused()->isVisible());
}

// Landing opens with a control focused, and the keyboard comes back to "Log in" from its page.
TEST_F(FocusComesBackTest, LandingOpensFocusedAndBackReturnsToTheButtonThatOpenedThePage) {
  tree.launch();
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.onLanding(); }));
  EXPECT_EQ(focusedName(), "landing.getStarted");
  pressOn(tree.window.findVisible("landing.logIn"), Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() != nullptr; }));
  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr; }));
  EXPECT_EQ(focusedName(), "landing.logIn");
  tree.window.key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focusedName(), "landing.getStarted") << "the next Tab goes on from there";
}

// While a page is over the window, what it covers is hidden from a screen reader and not painted;
// it comes back as it was, scrolled where it was.
TEST_F(FocusComesBackTest, APageHidesWhatItCoversAndItComesBackAsItWas) {
  for (int i = 0; i < 40; ++i) tree.service.addGrocery(userId, "Item " + std::to_string(i));
  signIn();
  tree.window.key(Qt::Key_3, Qt::ControlModifier);
  auto* screen = tree.window.findVisible("groceries");
  ASSERT_NE(screen, nullptr);
  auto* scroll = screen->findChild<QAbstractScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  ASSERT_TRUE(pumpEventsUntil([&] {
    auto* list = screen->findChild<TamselList*>();
    return list != nullptr && list->isVisible() && list->count() == 40 && scroll->verticalScrollBar()->maximum() > 300;
  }));
  scroll->verticalScrollBar()->setValue(300);
  pumpEvents();
  ASSERT_EQ(scroll->verticalScrollBar()->value(), 300);
  QWidget* plus = tree.window.findVisible("nav.plus");
  auto* main = tree.window.find<MainScreen>("main");

  pressOn(plus, Qt::Key_Return);
  ASSERT_EQ(tree.pageTitle(), "New item");
  EXPECT_FALSE(main->isVisible());
  QAccessibleInterface* covered = QAccessible::queryAccessibleInterface(plus);
  ASSERT_NE(covered, nullptr);
  EXPECT_TRUE(covered->state().invisible) << "a reader passes over what the page covers";

  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr; }));
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(pumpEventsUntil([&] { return scroll->verticalScrollBar()->value() == 300; }))
      << "scrolled to " << scroll->verticalScrollBar()->value();
  EXPECT_EQ(focused(), plus);
}

}  // namespace
}  // namespace pelmora::testing
