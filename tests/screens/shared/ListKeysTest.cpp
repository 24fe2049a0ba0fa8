/*
 * Checks that the screens' lists answer the same navigation keys and that grocery rows answer
 * their own. Each parameter case opens one screen through showHolder: it makes the holder and a
 * recording delegate, shows the holder's view in the window, renders a model of kRows entries and
 * returns a pointer that keeps both alive for the test. listIn finds that list, and focusedRow
 * turns the focused widget into a row index, reporting a row outside the scroll area's viewport
 * apart from no row at all. The grocery tests render two items and check Space, Return, Left and
 * Right on them, and what the check boxes tell accessibility tools.
 */
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselList.h"
#include "desktop/screens/budget/BudgetViewHolder.h"
#include "desktop/screens/calendar/CalendarViewHolder.h"
#include "desktop/screens/groceries/GroceriesScreen.h"
#include "desktop/screens/groceries/GroceriesViewHolder.h"
#include "desktop/screens/groceries/GroceryRowView.h"
#include "desktop/screens/home/HouseholdViewHolder.h"
#include "desktop/screens/home/ManagePlacesViewHolder.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/screens/home/HouseholdRecordingDelegates.h"
#include "tests/screens/planner/PlannerDelegates.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"

#include <QAbstractScrollArea>
#include <QAccessible>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

// Sixty rows make each list longer than one page, as the PageDown check needs: a page has to stop
// short of the last row.
constexpr int kRows = 60;

// Builds ids and titles such as nth("g", 3) == "g3", so each row differs from the others.
std::string nth(const char* prefix, int i) { return prefix + std::to_string(i); }

// A screen that shows a list of kRows entries in the window; what it returns keeps the screen's
// holder and delegate alive.
using OpenList = std::function<std::shared_ptr<void>(ScreenWindow& window)>;

// The window, not the test, sees the holder's view; the holder and delegate live only as long as
// the returned pointer.
template <class Holder, class Delegate>
std::shared_ptr<void> showHolder(ScreenWindow& window, const std::function<void(Holder&)>& render) {
  auto holder = std::make_shared<Holder>();
  auto delegate = std::make_shared<Delegate>();
  // The delegate is given to the holder before the view is made and rendered.
  holder->setDelegate(delegate);
  window.show(holder->makeNSView());
  render(*holder);
  // Lets layout and posted work settle before the test looks for the list and its rows.
  pumpEvents();
  // Converting to shared_ptr<void> keeps the pair's own deleter, so dropping the returned pointer
  // still destroys both the holder and the delegate without the caller knowing their types.
  return std::make_shared<std::pair<std::shared_ptr<Holder>, std::shared_ptr<Delegate>>>(holder, delegate);
}

std::shared_ptr<void> groceries(ScreenWindow& window) {
  return showHolder<GroceriesViewHolder, RecordingGroceriesDelegate>(window, [](GroceriesViewHolder& holder) {
    GroceriesViewModel model;
    // Every item is alike apart from its id and title and is unchecked, so the rows are equally
    // tall, which the PageUp check relies on.
    for (int i = 0; i < kRows; ++i) model.items.push_back({nth("g", i), nth("Item ", i), "1", false});
    holder.renderGroceries(model);
  });
}

std::shared_ptr<void> calendar(ScreenWindow& window) {
  return showHolder<CalendarViewHolder, RecordingCalendarDelegate>(window, [](CalendarViewHolder& holder) {
    CalendarViewModel model;
    // Every event falls on the same day and time, so the rows differ only in id and title.
    for (int i = 0; i < kRows; ++i) model.events.push_back({nth("e", i), nth("Event ", i), "Mar 5", "9:00 AM", ""});
    holder.renderCalendar(model);
  });
}

std::shared_ptr<void> budget(ScreenWindow& window) {
  return showHolder<BudgetViewHolder, RecordingBudgetDelegate>(window, [](BudgetViewHolder& holder) {
    BudgetViewModel model;
    // The budget model also needs a month and a category besides the transactions that fill the
    // list.
    model.monthLabel = "March 2024";
    model.categories = {{"Groceries", "$100.00", 1}};
    for (int i = 0; i < kRows; ++i) {
      // All transactions have the same category, date and amount, keeping the rows the same
      // height.
      model.transactions.push_back({nth("t", i), nth("Shop ", i), "Groceries \u00b7 Mar 4", "\u2212$1.00", true});
    }
    holder.renderBudget(model);
  });
}

std::shared_ptr<void> places(ScreenWindow& window) {
  return showHolder<ManagePlacesViewHolder, RecordingPlacesDelegate>(window, [](ManagePlacesViewHolder& holder) {
    ManagePlacesViewModel model;
    // Each place has the same values apart from its id and name.
    for (int i = 0; i < kRows; ++i) model.places.push_back({nth("p", i), nth("Place ", i), std::nullopt, 250, 1, 2});
    holder.renderManagePlaces(model);
  });
}

std::shared_ptr<void> members(ScreenWindow& window) {
  return showHolder<HouseholdViewHolder, RecordingHouseholdDelegate>(window, [](HouseholdViewHolder& holder) {
    // The model starts with no members; the loop adds all kRows, so the members list holds exactly
    // kRows entries for listIn to find.
    HouseholdViewModel model{"The Sandersons", {}, true, true, false, std::nullopt};
    // The first is you, whose row has no Remove button.
    for (int i = 0; i < kRows; ++i) model.members.push_back({nth("u", i), nth("Member ", i), "Member", i == 0, i == 0});
    holder.renderHousehold(model);
  });
}

// The window's list of kRows entries.
TamselList* listIn(const ScreenWindow& window) {
  // A list counts only if it is visible and has exactly kRows entries, so a screen's other,
  // shorter lists are skipped.
  for (TamselList* list : window.widget()->findChildren<TamselList*>()) {
    if (list->isVisible() && list->count() == kRows) return list;
  }
  // No match gives nullptr, which the test asserts against before using the list.
  return nullptr;
}

QAbstractScrollArea* scrollAreaOf(QWidget* widget) {
  // Walks up from the list's parent and stops at the nearest scroll area, the one whose viewport
  // shows the rows.
  for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) return area;
  }
  return nullptr;
}

// Which row of the list has the keyboard, or -1; a row out of the scroll area's view counts as -2.
int focusedRow(TamselList* list) {
  // The focus may be on a row or on something else in the window; indexOf tells which row, if any.
  QWidget* focus = QApplication::focusWidget();
  const int index = list->indexOf(focus);
  // -1: the keyboard is not on a row of this list.
  if (index < 0) return -1;
  QAbstractScrollArea* area = scrollAreaOf(list);
  // The row's rectangle is mapped into the viewport's coordinates so it can be compared with the
  // visible area.
  const QRect row(list->rowWidget(index)->mapTo(area->viewport(), QPoint()), list->rowWidget(index)->size());
  // contains needs the whole row inside: with a viewport 700 high, a 48-high row starting at y 680
  // is cut off and gives -2.
  return area->viewport()->rect().contains(row) ? index : -2;
}

struct ListCase {
  const char* name;
  OpenList open;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class ListKeysTest : public ::testing::TestWithParam<ListCase> {};

// Every list of the screens goes by the same keys, the view following the row that has the focus.
TEST_P(ListKeysTest, PageHomeEndAndArrowsMoveTheFocusedRowInView) {
  ScreenWindow window;
  const auto keep = GetParam().open(window);
  TamselList* list = listIn(window);
  ASSERT_NE(list, nullptr);
  QWidget* first = list->rowWidget(list->currentIndex());
  ASSERT_NE(first, nullptr);
  // The keyboard goes on the row itself when the row takes Tab focus, otherwise on the row's first
  // tab stop.
  QWidget* stop = (first->focusPolicy() & Qt::TabFocus) != 0 ? first : TamselFocus::tabStops(first).front();
  stop->setFocus(Qt::TabFocusReason);
  // Marks the focus change as coming from the keyboard, on which the focus ring checked at the end
  // depends.
  window.widget()->setAttribute(Qt::WA_KeyboardFocusChange);
  pumpEvents();
  // Before any key, the keyboard is on the list's current row, in view.
  ASSERT_EQ(focusedRow(list), list->currentIndex());
  window.key(Qt::Key_Home);
  ASSERT_EQ(focusedRow(list), 0);

  window.key(Qt::Key_PageDown);
  // How far one PageDown moves from row 0; the later steps are measured against it.
  const int page = focusedRow(list);
  EXPECT_GT(page, 2) << "a page is more than a row or two";
  EXPECT_LT(page, kRows - 1);
  window.key(Qt::Key_End);
  EXPECT_EQ(focusedRow(list), kRows - 1);
  window.key(Qt::Key_PageUp);
  // With a page of 12, for example, End gives row 59, PageUp gives 47, and the Down below gives
  // 48.
  EXPECT_EQ(focusedRow(list), kRows - 1 - page) << "rows are as tall as each other, so pages are too";
  window.key(Qt::Key_Down);
  EXPECT_EQ(focusedRow(list), kRows - page);
  // Ctrl+Home goes to the first row as plain Home does, and Ctrl+End below to the last row as End
  // does.
  window.key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(focusedRow(list), 0);
  window.key(Qt::Key_Up);
  EXPECT_EQ(focusedRow(list), 0) << "the first row stays";
  window.key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(focusedRow(list), kRows - 1);
  window.key(Qt::Key_PageDown);
  EXPECT_EQ(focusedRow(list), kRows - 1) << "the last row stays";
  // The row that has the keyboard after all these moves still shows its focus ring.
  EXPECT_TRUE(TamselFocus::showsRing(*QApplication::focusWidget()));
}

// The fifth argument names each instance by its case, so failures read as
// Screens/ListKeysTest…/groceries and so on.
INSTANTIATE_TEST_SUITE_P(Screens, ListKeysTest,
                         ::testing::Values(ListCase{"groceries", groceries}, ListCase{"calendar", calendar},
                                           ListCase{"budget", budget}, ListCase{"places", places},
                                           ListCase{"members", members}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

class GroceryRowKeysTest : public ::testing::Test {
 protected:
  // The first item is unchecked and the second checked; the tests below rely on both states.
  void SetUp() override {
    holder->setDelegate(delegate);
    window.show(holder->makeNSView());
    GroceriesViewModel model;
    model.items = {{"g0", "Oat milk", "2", false}, {"g1", "Eggs", "12", true}};
    holder->renderGroceries(model);
    pumpEvents();
    // Taken after the render has settled; the tests index these two row views directly.
    rows = holder->screen()->rowViews();
    // A fatal failure here skips the test body, so rows[0] and rows[1] are never read when they
    // are missing.
    ASSERT_EQ(rows.size(), 2U);
    // The tests start with the keyboard on the first row, marked as a keyboard change like the
    // lists above.
    rows[0]->setFocus(Qt::TabFocusReason);
    window.widget()->setAttribute(Qt::WA_KeyboardFocusChange);
    pumpEvents();
    // Drops whatever the delegate recorded while the screen was set up, so each test sees only the
    // calls its keys make.
    take(delegate->calls);
  }

  std::shared_ptr<GroceriesViewHolder> holder = std::make_shared<GroceriesViewHolder>();
  ScreenWindow window;
  std::shared_ptr<RecordingGroceriesDelegate> delegate = std::make_shared<RecordingGroceriesDelegate>();
  std::vector<GroceryRowView*> rows;
};

TEST_F(GroceryRowKeysTest, SpaceChecksTheCurrentItemAndReturnOpensIt) {
  // take empties the recorded calls each time, so each expectation below sees only the last key's
  // calls.
  window.key(Qt::Key_Space);
  EXPECT_EQ(take(delegate->calls), std::vector<std::string>{"didToggleItem(g0)"}) << "Space opens nothing";
  EXPECT_EQ(QApplication::focusWidget(), rows[0]) << "and the item keeps the keyboard";
  window.key(Qt::Key_Down);
  ASSERT_EQ(QApplication::focusWidget(), rows[1]);
  window.key(Qt::Key_Space);
  EXPECT_EQ(take(delegate->calls), std::vector<std::string>{"didToggleItem(g1)"});
  // Return on the second row opens it and does not toggle it again.
  window.key(Qt::Key_Return);
  EXPECT_EQ(take(delegate->calls), std::vector<std::string>{"didTapItem(g1)"});
}

TEST_F(GroceryRowKeysTest, LeftAndRightGoBetweenTheItemAndItsCheckBoxAndNeverLeaveTheRow) {
  // Each step: the key, and where the keyboard is after it (the row, or its check box).
  const std::vector<std::pair<Qt::Key, bool>> steps{{Qt::Key_Left, true},   {Qt::Key_Left, true},
                                                    {Qt::Key_Right, false}, {Qt::Key_Right, false},
                                                    {Qt::Key_Left, true},   {Qt::Key_Down, true}};
  int row = 0;
  for (const auto& [key, onCheckbox] : steps) {
    window.key(key);
    // Down from a check box lands on the next row's check box, so only the row index changes and
    // the expected place stays the check box.
    if (key == Qt::Key_Down) row = 1;
    QWidget* expected = onCheckbox ? static_cast<QWidget*>(rows[static_cast<std::size_t>(row)]->checkbox())
                                   : rows[static_cast<std::size_t>(row)];
    EXPECT_EQ(QApplication::focusWidget(), expected) << "after key " << key;
  }
  // Moving between a row and its check box never reaches the delegate.
  EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(GroceryRowKeysTest, TheCheckBoxIsNamedByItsItemAndTellsItsState) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(rows[i]->checkbox());
    ASSERT_NE(box, nullptr);
    // The check box is named by its item's title and not by a fixed word, so each row's box reads
    // differently.
    EXPECT_EQ(box->text(QAccessible::Name), i == 0 ? "Oat milk" : "Eggs");
    EXPECT_EQ(box->state().checked, i == 1);
    EXPECT_TRUE(box->state().checkable);
  }
  GroceriesViewModel renamed;
  // The first item gets a new title and is checked now.
  renamed.items = {{"g0", "Soy milk", "2", true}, {"g1", "Eggs", "12", true}};
  holder->renderGroceries(renamed);
  pumpEvents();
  // rows[0] was taken before this render: the check is that the same row view now tells the new
  // name and state.
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(rows[0]->checkbox());
  EXPECT_EQ(box->text(QAccessible::Name), "Soy milk");
  EXPECT_TRUE(box->state().checked);
}

}  // namespace
}  // namespace pelmora::testing
