// The signed-in window driven from the keyboard alone: Tab follows reading order and stays on a
// page laid over the window, Return does a page's main action and Escape leaves it, the keypad of
// New transaction takes typed digits, and focus rings show only for the keyboard.

#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/screens/shell/MainScreen.h"
#include "desktop/screens/budget/BudgetScreen.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"
#include "tests/screens/ScreenTree.h"
#include "features/household/main/MainContracts.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::testing {
namespace {

class KeyboardRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.launch();
    ASSERT_TRUE(tree.signInToHome());
  }

  QWidget* focused() const { return QApplication::focusWidget(); }
  std::string focusedName() const { return focused() != nullptr ? focused()->objectName().toStdString() : ""; }

  // The object names Tab visits from where the focus is, `count` presses.
  std::vector<std::string> tabThrough(int count, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      tree.window.key(Qt::Key_Tab, modifiers);
      names.push_back(focusedName());
    }
    return names;
  }

  std::size_t count(const std::string& request) const {
    const auto lines = tree.requests();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), request));
  }

  // The title of the page on top (pages opened from pages lie over them).
  std::string pageTitle() const {
    std::string title;
    for (auto* page : tree.window.widget()->findChildren<TamselNavScreen*>()) {
      if (page->isVisible()) title = page->bar()->titleLabel()->text().toStdString();
    }
    return title;
  }

  // Whether every stop draws something when it takes the keyboard: the window with the stop
  // focused by Tab differs from the window with no focus at all.
  // A render may replace rows while the loop turns, so a stop that went meanwhile (gone, or hidden
  // on its way out) is passed over.
  bool showsEveryStop(const std::vector<QWidget*>& stops) {
    QWidget* window = tree.window.widget();
    const std::vector<QPointer<QWidget>> guarded(stops.begin(), stops.end());
    for (const QPointer<QWidget>& stop : guarded) {
      if (stop == nullptr || !stop->isVisible()) continue;
      if (qobject_cast<QAbstractScrollArea*>(stop) != nullptr) return false;
      window->setFocus(Qt::OtherFocusReason);
      pumpEvents();
      const QImage without = tree.window.grab();
      if (stop == nullptr || !stop->isVisible()) continue;
      window->setAttribute(Qt::WA_KeyboardFocusChange, true);
      stop->setFocus(Qt::TabFocusReason);
      pumpEvents();
      if (stop != nullptr && tree.window.grab() == without) {
        ADD_FAILURE() << stop->metaObject()->className() << " '" << stop->objectName().toStdString()
                      << "' shows nothing when focused";
        return false;
      }
    }
    return true;
  }

  ScreenTree tree;
};

TEST_F(KeyboardRoadTest, TabGoesFromTheSideMenuToTheTabAndEveryStopShowsItself) {
  EXPECT_EQ(focusedName(), "tab.home") << "signing in lands on the selected tab";
  EXPECT_EQ(tabThrough(1), (std::vector<std::string>{"nav.avatar"})) << "the side menu is one Tab stop";
  EXPECT_EQ(tabThrough(1, Qt::ShiftModifier), (std::vector<std::string>{"tab.home"}));
  EXPECT_TRUE(showsEveryStop(TamselFocus::tabStops(tree.window.findVisible("main"))));

  tree.window.key(Qt::Key_4, Qt::ControlModifier);
  ASSERT_EQ(tree.contentName(), "budget");
  const auto stops = TamselFocus::tabStops(tree.window.findVisible("main"));
  ASSERT_GT(stops.size(), 2U);
  EXPECT_EQ(stops[0]->objectName(), "tab.budget");
  EXPECT_EQ(stops[1]->objectName(), "nav.plus") << "the tab's bar comes before its content";
  EXPECT_TRUE(showsEveryStop(stops));
}

// The side menu reads as one list of tabs with the open one selected; Up and Down move between
// them, Return opens one, and Tab leaves the list from wherever the keyboard is in it.
TEST_F(KeyboardRoadTest, TheSideMenuIsOneTabListWithTheOpenTabSelected) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree.window.findVisible("sidemenu.tabs"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  std::vector<std::string> selected;
  ASSERT_EQ(list->childCount(), 4);
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* tab = list->child(i);
    EXPECT_EQ(tab->role(), QAccessible::PageTab) << i;
    EXPECT_TRUE(tab->state().selectable) << i;
    if (tab->state().selected) selected.push_back(tab->text(QAccessible::Name).toStdString());
  }
  EXPECT_EQ(selected, std::vector<std::string>{"Home"});

  tree.window.key(Qt::Key_Down);
  tree.window.key(Qt::Key_Down);
  EXPECT_EQ(focusedName(), "tab.groceries");
  EXPECT_TRUE(TamselFocus::showsRing(*focused())) << "an arrow shows the ring as Tab does";
  EXPECT_EQ(tree.contentName(), "home") << "moving is not choosing";
  tree.window.key(Qt::Key_Return);
  EXPECT_EQ(tree.highlightedTab(), "tab.groceries");
  EXPECT_EQ(focusedName(), "tab.groceries");
  tree.window.key(Qt::Key_Up);
  EXPECT_EQ(tabThrough(1), (std::vector<std::string>{"nav.plus"}));
  EXPECT_EQ(tabThrough(1, Qt::ShiftModifier), (std::vector<std::string>{"tab.groceries"}))
      << "the list is entered on its selected tab";
}

// Ctrl and a digit belong to the window: they open the tab wherever the keyboard is, with a page
// over the window too, and right after a household change; the keyboard lands on the tab opened.
TEST_F(KeyboardRoadTest, CtrlAndADigitOpenTheTabAndTheKeyboardLandsOnIt) {
  for (const auto& [digit, tab] : std::vector<std::pair<Qt::Key, std::string>>{
           {Qt::Key_2, "calendar"}, {Qt::Key_3, "groceries"}, {Qt::Key_4, "budget"}, {Qt::Key_1, "home"}}) {
    // The keyboard in the open tab's content, which the switch takes away.
    const auto inContent = TamselFocus::tabStops(tree.window.findVisible<MainScreen>("main")->content());
    ASSERT_FALSE(inContent.empty());
    inContent.front()->setFocus(Qt::TabFocusReason);
    tree.window.key(digit, Qt::ControlModifier);
    EXPECT_EQ(tree.contentName(), tab);
    EXPECT_EQ(focusedName(), "tab." + tab) << "from the tab's content";
  }

  tree.window.click(tree.window.findVisible("nav.avatar"));
  ASSERT_EQ(pageTitle(), "Account");
  tree.window.key(Qt::Key_3, Qt::ControlModifier);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && tree.contentName() == "groceries"; }));
  EXPECT_TRUE(pumpEventsUntil([&] { return focusedName() == "tab.groceries"; }))
      << "with a page open the keyboard is on '" << focusedName() << "'";

  auto main = std::dynamic_pointer_cast<MainInteractable>(tree.root->children().front()->interactable());
  auto root = std::dynamic_pointer_cast<MainListener>(tree.root->interactable());
  ASSERT_TRUE(main && root);
  root->didChangeHousehold(*main);
  tree.window.key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_TRUE(pumpEventsUntil([&] { return tree.contentName() == "calendar"; })) << "right after a household change";
}

// A screen reader holds each key press back until it has heard it, so the window's shortcut for
// Ctrl+1 comes before the press itself: right after a page closed, the keyboard is still on the
// tab chosen, not on the first control of its content.
TEST_F(KeyboardRoadTest, CtrlAndADigitRightAfterAPageClosedLandOnTheTabWithTheKeyPressHeldBack) {
  tree.window.key(Qt::Key_2, Qt::ControlModifier);
  ASSERT_EQ(tabThrough(1), (std::vector<std::string>{"nav.plus"}));
  tree.window.key(Qt::Key_Return);
  ASSERT_EQ(pageTitle(), "New event");
  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && focusedName() == "nav.plus"; }));

  // The window system's shortcut step alone (QTest's own entry to it), the key press not yet sent.
  ASSERT_TRUE(qt_sendShortcutOverrideEvent(tree.window.widget()->windowHandle(), 0, Qt::Key_1, Qt::ControlModifier));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.contentName() == "home"; }));
  pumpEvents();
  EXPECT_EQ(focusedName(), "tab.home");
}

TEST_F(KeyboardRoadTest, ReturnSavesANewItemAndTheKeyboardGoesBackToThePlus) {
  tree.window.key(Qt::Key_3, Qt::ControlModifier);
  tabThrough(1);
  ASSERT_EQ(focusedName(), "nav.plus");
  tree.window.key(Qt::Key_Return);
  ASSERT_EQ(pageTitle(), "New item");
  EXPECT_EQ(focusedName(), "Item") << "the page opens in its first field";

  // Tab goes round the page and never reaches what lies under it.
  EXPECT_EQ(tabThrough(4), (std::vector<std::string>{"Quantity (optional)", "nav.back", "nav.save", "Item"}));
  EXPECT_EQ(tabThrough(2, Qt::ShiftModifier), (std::vector<std::string>{"nav.save", "nav.back"}));
  EXPECT_TRUE(showsEveryStop(TamselFocus::tabStops(tree.page())));
  tree.window.findVisible<QLineEdit>("Item")->setFocus(Qt::TabFocusReason);

  QTest::keyClicks(focused(), "Eggs");
  tree.window.key(Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && count("POST /groceries") == 1; }));
  EXPECT_EQ(focusedName(), "nav.plus") << "the keyboard is back where it opened the page";
}

TEST_F(KeyboardRoadTest, EscapeLeavesAPageWithoutSaving) {
  tree.window.key(Qt::Key_2, Qt::ControlModifier);
  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(pageTitle(), "New event");
  QTest::keyClicks(focused(), "Picnic");
  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr; }));
  EXPECT_EQ(count("POST /events"), 0U);

  tree.window.click(tree.window.findVisible("nav.plus"));
  QTest::keyClicks(focused(), "Picnic");
  tree.window.key(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && count("POST /events") == 1; }))
      << "the keypad's Enter saves too";
}

TEST_F(KeyboardRoadTest, TheKeypadTakesTypedDigitsAndBackspace) {
  tree.window.key(Qt::Key_4, Qt::ControlModifier);
  auto* screen = tree.window.findVisible<BudgetScreen>("budget");
  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(pageTitle(), "New transaction");
  EXPECT_NE(qobject_cast<TamselSegmentedControl*>(focused()), nullptr) << "the page opens on the type switch";
  auto amount = [&] {
    for (TamselLabel* label : shown<TamselLabel>(tree.page())) {
      if (label->text().contains('$')) return label->text().toStdString();
    }
    return std::string();
  };
  // The decimal point is no key of the keypad: "12.50" typed in full is $12.50.
  QTest::keyClicks(focused(), "12.50");
  EXPECT_EQ(amount(), "\u2212$12.50");
  tree.window.key(Qt::Key_Backspace);
  EXPECT_EQ(amount(), "\u2212$1.25");
  tree.window.key(Qt::Key_9, Qt::KeypadModifier);
  EXPECT_EQ(amount(), "\u2212$12.59");
  tree.window.key(Qt::Key_5, Qt::ControlModifier);
  EXPECT_EQ(amount(), "\u2212$12.59") << "a chord is no digit";

  tabThrough(1);
  ASSERT_EQ(focusedName(), "key.1") << "the keypad is one stop";
  tabThrough(1);
  ASSERT_EQ(focusedName(), "Category");
  QTest::keyClicks(focused(), "Food 2");
  EXPECT_EQ(amount(), "\u2212$12.59") << "a field keeps its own digits";
  tree.window.key(Qt::Key_Backspace);
  EXPECT_EQ(amount(), "\u2212$12.59");
  tree.window.key(Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] {
    if (tree.page() != nullptr) return false;
    for (TamselListRow* row : shown<TamselListRow>(screen)) {
      if (row->value().value_or("") == "-$12.59") return true;
    }
    return false;
  }));
  EXPECT_EQ(count("POST /transactions"), 1U);
}

TEST_F(KeyboardRoadTest, AClickHidesTheRingTheKeyboardShowed) {
  tabThrough(1);
  auto* avatar = tree.window.findVisible("nav.avatar");
  ASSERT_EQ(focused(), avatar);
  EXPECT_TRUE(TamselFocus::showsRing(*avatar));
  tree.window.click(tree.window.findVisible("tab.calendar"));
  ASSERT_EQ(tree.highlightedTab(), "tab.calendar");
  for (QWidget* widget : tree.window.widget()->findChildren<QWidget*>()) {
    EXPECT_FALSE(widget->isVisible() && TamselFocus::showsRing(*widget)) << widget->objectName().toStdString();
  }
  tabThrough(1);
  EXPECT_TRUE(TamselFocus::showsRing(*focused())) << "the next Tab shows it again";
}

TEST_F(KeyboardRoadTest, ReturnInAFieldWithAnActionOfItsOwnRunsThatAction) {
  tree.window.click(tree.window.findVisible("nav.avatar"));
  tree.window.click(tree.window.findVisible("settings.household"));
  auto* name = tree.window.findVisible<QLineEdit>("household.name");
  ASSERT_TRUE(pumpEventsUntil([&] { return !name->text().isEmpty(); }));
  name->clear();
  tree.window.type(name, "The Sandersons");
  tree.window.key(Qt::Key_Return);
  EXPECT_TRUE(pumpEventsUntil([&] { return count("PATCH /household") == 1; })) << "Return renames";
  EXPECT_EQ(pageTitle(), "Household") << "and stays on the page";

  tree.window.key(Qt::Key_Escape);
  tree.window.click(tree.window.findVisible("settings.places"));
  tree.window.click(tree.window.findVisible("places.add"));
  ASSERT_EQ(pageTitle(), "Add a place");
  tree.window.type(tree.window.findVisible<QLineEdit>("place.search"), "48.8566, 2.3522");
  tree.window.key(Qt::Key_Return);
  EXPECT_EQ(pageTitle(), "Add a place") << "Return searches and does not save";
  tree.window.type(tree.window.findVisible<QLineEdit>("place.name"), "Office");
  tree.window.key(Qt::Key_Return);
  EXPECT_TRUE(pumpEventsUntil([&] { return count("POST /places") == 1; })) << "Return in the name saves";
  EXPECT_TRUE(pumpEventsUntil([&] { return pageTitle() == "Places"; })) << "the picker closes once the place is kept";
}

}  // namespace
}  // namespace pelmora::testing
