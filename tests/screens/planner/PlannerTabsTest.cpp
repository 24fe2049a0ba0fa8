// The budget, calendar and groceries tabs inside the signed-in window, driven as a user would,
// against the fake household service over loopback HTTP.

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselToggle.h"
#include "desktop/screens/budget/BudgetScreen.h"
#include "desktop/screens/calendar/CalendarScreen.h"
#include "desktop/screens/groceries/GroceriesScreen.h"
#include "desktop/screens/groceries/GroceryRowView.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::testing {
namespace {

// Signs Ana in and opens a tab with Ctrl and its digit.
class PlannerTabsTest : public ::testing::Test {
 protected:
  // The id is read from the fake service before launch, so each test can seed rows for that user
  // before opening a tab. The dereference assumes userIdOf found an account for kEmail.
  void SetUp() override { userId = *tree.service.userIdOf(ScreenTree::kEmail); }

  // Waiting until Home is highlighted makes sure the Ctrl+digit shortcut reaches the signed-in
  // window and not a screen that comes before sign-in. An ASSERT failure here ends only this
  // helper, which is why callers ASSERT on the screen pointer again.
  void openTab(Qt::Key digit, const char* name) {
    tree.launch();
    tree.logIn(ScreenTree::kEmail, ScreenTree::kPassword);
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.highlightedTab() == "tab.home"; }));
    tree.window.key(digit, Qt::ControlModifier);
    ASSERT_EQ(tree.contentName(), name);
  }

  // Returns the visible line edit with this label, or null. Callers dereference the result
  // directly, so the form must already be shown.
  QLineEdit* field(const char* label) const { return tree.window.findVisible<QLineEdit>(label); }

  // Saves the grab of one widget, such as the delete confirmation alert, as screen-<name>.png in
  // the configured directory. A failed save fails the test.
  static void savePng(QWidget* widget, const QString& name) {
    ASSERT_TRUE(widget->grab().save(QDir(PELMORA_SCREENS_PNG_DIR).filePath("screen-" + name + ".png")));
  }

  ScreenTree tree;
  std::string userId;
};

// A press of the left button straight to the control, with no event processing after it.
void pressWithoutPumping(QWidget* control) {
  // The centre is taken in the control's own coordinates, and its global twin comes from
  // mapToGlobal. No release is sent, so the control sees only the press.
  const QPointF at = QRectF(control->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers the press synchronously, so replies that are already queued stay unhandled
  // until the test pumps events.
  QApplication::sendEvent(control, &press);
}

// Each name gets "*" when its row is checked, so one vector comparison covers both order and check
// state. For example, a checked Eggs shows as "Eggs*".
std::vector<std::string> namesOf(GroceriesScreen* screen) {
  std::vector<std::string> names;
  for (GroceryRowView* row : screen->rowViews()) names.push_back(row->row().name + (row->row().checked ? "*" : ""));
  return names;
}

// Returns the first row with this name, or nullptr. Comparing pointers later proves a row was
// updated rather than rebuilt.
GroceryRowView* rowNamed(GroceriesScreen* screen, const std::string& name) {
  for (GroceryRowView* row : screen->rowViews()) {
    if (row->row().name == name) return row;
  }
  return nullptr;
}

TEST_F(PlannerTabsTest, GroceriesAddCheckRefuseAndDelete) {
  tree.service.addGrocery(userId, "Milk", "1 gal");
  tree.service.addGrocery(userId, "Bread");
  openTab(Qt::Key_3, "groceries");
  auto* screen = tree.window.findVisible<GroceriesScreen>("groceries");
  ASSERT_NE(screen, nullptr);
  // The two rows seeded before the tab opened must both appear before anything is added.
  ASSERT_TRUE(pumpEventsUntil([&] { return screen->rowViews().size() == 2; }));
  tree.window.save("groceries");
  // Samples the window background at a fixed point and compares it with the kit's alt colour name.
  EXPECT_EQ(colorAt(tree.window.grab(), QPoint(600, 500)), Tamsel::alt().name().toStdString()) << "the tab's ground";

  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(tree.pageTitle(), "New item");
  EXPECT_EQ(field("Item")->placeholderText(), "e.g. Milk");
  tree.window.type(field("Item"), "Eggs");
  tree.window.type(field("Quantity (optional)"), "12");
  tree.window.save("groceries-add-item");
  // A double click: both presses arrive before any answer can.
  QWidget* save = tree.window.findVisible("nav.save");
  pressWithoutPumping(save);
  pressWithoutPumping(save);
  // Both conditions matter: the page must have closed and the service's new row must be listed.
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && screen->rowViews().size() == 3; }));
  EXPECT_EQ(tree.requestCount("POST /groceries"), 1U) << "a double click saves once";
  // The new item is appended after the seeded ones.
  EXPECT_EQ(namesOf(screen), (std::vector<std::string>{"Milk", "Bread", "Eggs"}));

  GroceryRowView* eggs = rowNamed(screen, "Eggs");
  // The click marks the row before the PUT is answered, as the next check shows.
  tree.window.click(eggs->checkbox());
  EXPECT_EQ(namesOf(screen), (std::vector<std::string>{"Milk", "Bread", "Eggs*"})) << "checked at once";
  EXPECT_EQ(rowNamed(screen, "Eggs"), eggs) << "the row is updated in place";
  // Waits for the PUT to be sent, then pumps once more so its reply is handled before the
  // screenshot.
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.requestCount("PUT /groceries/" + eggs->row().id) == 1; }));
  pumpEvents();
  tree.window.save("groceries-checked");

  GroceryRowView* milk = rowNamed(screen, "Milk");
  // Arms one refusal, a 500 whose error text is expected word for word in the banner.
  tree.service.failNext("PUT", "/groceries/" + milk->row().id, 1, 500,
                        R"({"error":"Couldn't update the item (500)."})");
  // Only the press: the refusal must not arrive before the check is seen.
  pressWithoutPumping(milk->checkbox());
  EXPECT_EQ(namesOf(screen), (std::vector<std::string>{"Milk*", "Bread", "Eggs*"})) << "checked on mouse-down";
  ASSERT_TRUE(pumpEventsUntil([&] { return !shown<TamselBanner>(screen).empty(); }));
  EXPECT_EQ(shown<TamselBanner>(screen)[0]->textView()->text(), "Couldn't update the item (500).");
  tree.window.save("groceries-refused");
  // After Retry the list holds three rows again, and Milk is unchecked, so the refused tick was
  // not kept.
  tree.window.click(buttonTitled(screen, "Retry"));
  ASSERT_TRUE(pumpEventsUntil([&] { return screen->rowViews().size() == 3; }));
  EXPECT_EQ(namesOf(screen), (std::vector<std::string>{"Milk", "Bread", "Eggs*"})) << "the refused check flipped back";

  // Clicking a row opens it for editing.
  tree.window.click(rowNamed(screen, "Bread"));
  ASSERT_EQ(tree.pageTitle(), "Edit item");
  EXPECT_EQ(field("Item")->text(), "Bread");
  tree.window.save("groceries-edit-item");
  // Deleting an item closes the page without any confirmation, unlike deleting a calendar event.
  tree.window.click(buttonTitled(tree.page(), "Delete item"));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && screen->rowViews().size() == 2; }));
  EXPECT_EQ(namesOf(screen), (std::vector<std::string>{"Milk", "Eggs*"}));
}

// A tick from the keyboard shows at once, but what a reader hears first never claims it is kept:
// a kept tick is told "checked" once, when the service answered; a tick on an item another member
// deleted is told as the service's words, then the item now under the keyboard, never as checked.
TEST_F(PlannerTabsTest, ATickIsToldCheckedOnlyOnceTheServiceKeptIt) {
  tree.service.addGrocery(userId, "Milk");
  // Bread and Eggs ids are kept for the faked list and the request count. Milk's id is read from
  // the first row instead.
  const std::string bread = tree.service.addGrocery(userId, "Bread");
  const std::string eggs = tree.service.addGrocery(userId, "Eggs");
  openTab(Qt::Key_3, "groceries");
  auto* screen = tree.window.findVisible<GroceriesScreen>("groceries");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(pumpEventsUntil([&] { return screen->rowViews().size() == 3; }));

  struct Case {
    const char* name;
    std::size_t row;
    bool gone;
  };
  const QString goneWords = QStringLiteral("That item is no longer on the list.");
  // The "kept" case ticks row 0 (Milk) and the "gone" case ticks row 1 (Bread). The kept case runs
  // first, so Milk is already checked when the faked list below reports it as checked.
  for (const Case& c : {Case{"kept", 0, false}, Case{"gone", 1, true}}) {
    SCOPED_TRACE(c.name);
    GroceryRowView* row = screen->rowViews()[c.row];
    const std::string id = row->row().id;
    if (c.gone) {
      // A 404 for the tick, then a list reload that answers with Milk checked at version 2 and
      // Eggs, without Bread, as if another member had deleted it.
      tree.service.failNext("PUT", "/groceries/" + id, 1, 404, R"({"error":"That item is no longer on the list."})");
      tree.service.failNext("GET", "/groceries", 1, 200,
                            R"([{"id":")" + screen->rowViews()[0]->row().id +
                                R"(","name":"Milk","checked":true,"version":2},{"id":")" + eggs +
                                R"(","name":"Eggs","version":1}])");
    }
    // Gives the row the keyboard by Tab reason and pumps the focus events, so the space key goes
    // to the row.
    row->setFocus(Qt::TabFocusReason);
    pumpEvents();
    // The reader starts after focus has settled, so it records only what follows the key press.
    ListeningReader reader;
    // Only the key: no answer can arrive before the mark is seen.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // The key is delivered synchronously with no pump, so the assertions below see the state
    // before any answer arrives.
    QApplication::sendEvent(row, &space);
    EXPECT_TRUE(row->checkbox()->isOn()) << "the mark shows at once";
    EXPECT_EQ(row->accessibleChecked(), false) << "a reader is not told it is kept yet";
    EXPECT_TRUE(reader.all().empty()) << "nothing is said before the answer";

    // Counts state changes on both the row and its checkbox, so neither can tell a reader
    // "checked" unnoticed.
    const auto stateChanges = [&] {
      return reader.count(QAccessible::StateChanged, row) + reader.count(QAccessible::StateChanged, row->checkbox());
    };
    if (!c.gone) {
      // The extra pump lets any second notification arrive before the count, which must stay at
      // exactly one.
      ASSERT_TRUE(pumpEventsUntil([&] { return row->accessibleChecked() == true; }));
      pumpEvents();
      EXPECT_EQ(reader.count(QAccessible::StateChanged, row), 1) << "told checked once";
      EXPECT_TRUE(reader.spoken().empty());
      // The kept case ends here; the checks below cover only the deleted item.
      continue;
    }
    // First wait for both announcements, then for the reload to drop Bread.
    ASSERT_TRUE(pumpEventsUntil([&] { return reader.spoken().size() >= 2; }));
    ASSERT_TRUE(pumpEventsUntil([&] { return screen->rowViews().size() == 2; }));
    // After Bread is removed, Eggs sits at index 1 under the keyboard, so it is the second thing
    // heard.
    EXPECT_EQ(reader.spoken(), (std::vector<QString>{goneWords, QStringLiteral("Eggs, not checked")}));
    EXPECT_EQ(reader.all().front().alert, goneWords) << "the refusal is heard first";
    EXPECT_EQ(stateChanges(), 0) << "the gone item was never told as checked";
    EXPECT_EQ(namesOf(screen), (std::vector<std::string>{"Milk*", "Eggs"}));
    EXPECT_EQ(tree.requestCount("PUT /groceries/" + bread), 1U) << "one press, one change";
  }
}

TEST_F(PlannerTabsTest, CalendarAddEditAndDeleteWithTheConfirmation) {
  // Both dates are relative to today: Dentist two days out and Picnic three days later, so the
  // list orders them Dentist then Picnic.
  const QDate soon = QDate::currentDate().addDays(2);
  tree.service.addEvent(userId, "Dentist", soon.toString(Qt::ISODate).toStdString(), "09:30");
  openTab(Qt::Key_2, "calendar");
  auto* screen = tree.window.findVisible<CalendarScreen>("calendar");
  ASSERT_NE(screen, nullptr);
  auto titles = [&] {
    std::vector<std::string> result;
    for (TamselListRow* row : shown<TamselListRow>(screen)) result.push_back(row->title().toStdString());
    return result;
  };
  ASSERT_TRUE(pumpEventsUntil([&] { return titles().size() == 1; }));
  tree.window.save("calendar");

  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(tree.pageTitle(), "New event");
  tree.window.type(field("Title"), "Picnic");
  tree.window.findVisible<TamselDateTimeField>("Date")->setDate(soon.addDays(3));
  // The All day switch shows up later in the new row's subtitle.
  tree.window.click(tree.window.findVisible("All day"));
  tree.window.save("calendar-add-event");
  tree.window.click(tree.window.findVisible("nav.save"));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && titles().size() == 2; }));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Dentist", "Picnic"}));
  EXPECT_EQ(shown<TamselListRow>(screen)[1]->subtitle().value_or("").contains("All day"), true);

  tree.window.click(shown<TamselListRow>(screen)[1]);
  // Waits for the title field to hold the event's title as well as for the page title.
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.pageTitle() == "Edit event" && field("Title")->text() == "Picnic"; }));
  field("Title")->clear();
  tree.window.type(field("Title"), "Family picnic");
  // Changing the date after typing must not reset the title field.
  tree.window.findVisible<TamselDateTimeField>("Date")->setDate(soon.addDays(4));
  EXPECT_EQ(field("Title")->text(), "Family picnic") << "moving the date keeps the typed title";
  tree.window.save("calendar-edit-event");
  tree.window.click(tree.window.findVisible("nav.save"));
  // The renamed event keeps second place, since only its date moved further out.
  ASSERT_TRUE(pumpEventsUntil(
      [&] { return tree.page() == nullptr && titles().size() == 2 && titles()[1] == "Family picnic"; }));

  tree.window.click(shown<TamselListRow>(screen)[0]);
  ASSERT_TRUE(pumpEventsUntil([&] { return field("Title") != nullptr && field("Title")->text() == "Dentist"; }));
  // The alert is looked up by object name each time. After an answer it is gone, and this returns
  // null.
  auto confirmation = [&] { return tree.window.widget()->findChild<TamselAlert*>("confirm.deleteEvent"); };
  auto answer = [&](const char* text) {
    confirmation()->button(text)->accessiblePress();
    pumpEvents();
  };
  tree.window.click(buttonTitled(tree.page(), "Delete event"));
  ASSERT_NE(confirmation(), nullptr);
  EXPECT_EQ(confirmation()->text(), "Delete this event?");
  savePng(confirmation(), "calendar-delete-confirmation");
  answer("Cancel");
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_EQ(tree.pageTitle(), "Edit event");
  tree.window.click(buttonTitled(tree.page(), "Delete event"));
  answer("Delete");
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && titles().size() == 1; }));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Family picnic"}));
  // rfind(prefix, 0) == 0 is a prefix test. Only one DELETE request may exist, from the second,
  // confirmed attempt.
  const auto lines = tree.requests();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("DELETE /events/", 0) == 0; }),
            1)
      << "the cancelled confirmation deleted nothing";
}

TEST_F(PlannerTabsTest, BudgetStepsMonthsAndAddsATransactionWithTheKeypad) {
  const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
  // Amounts are in cents: the keypad test below enters 1, 2, 5, 0 and shows $12.50.
  tree.service.addTransaction(userId, {4200, "expense", "Fuel", std::string("Station"), today, std::nullopt});
  tree.service.addTransaction(userId, {250000, "income", "Salary", std::nullopt, today, std::nullopt});
  // A long month with large figures: the tiles must show them whole and the page scroll.
  tree.service.addTransaction(userId, {1234567, "expense", "Rent", std::string("Landlord"), today, std::nullopt});
  // Twenty more expenses, from 1999 to 3899 cents in steps of 100, so the month holds 23 rows.
  for (int i = 0; i < 20; ++i) {
    tree.service.addTransaction(userId,
                                {1999 + i * 100, "expense", "Groceries", std::string("Market"), today, std::nullopt});
  }
  openTab(Qt::Key_4, "budget");
  auto* screen = tree.window.findVisible<BudgetScreen>("budget");
  ASSERT_NE(screen, nullptr);
  auto values = [&] {
    std::vector<std::string> result;
    for (TamselListRow* row : shown<TamselListRow>(screen)) result.push_back(row->value().value_or("").toStdString());
    return result;
  };
  ASSERT_TRUE(pumpEventsUntil([&] { return values().size() >= 3; }));
  const QString thisMonth = screen->monthLabel()->text();
  EXPECT_FALSE(thisMonth.isEmpty());
  tree.window.save("budget");

  // Index 0 steps to the previous month and index 1 to the next.
  const auto arrows = shown<TamselButton>(screen->monthNavigator());
  ASSERT_EQ(arrows.size(), 2U);
  tree.window.click(arrows[0]);
  // Every seeded transaction is dated today, so the previous month lists nothing.
  ASSERT_TRUE(pumpEventsUntil([&] { return screen->monthLabel()->text() != thisMonth && values().empty(); }));
  tree.window.save("budget-previous-month");
  tree.window.click(arrows[1]);
  ASSERT_TRUE(pumpEventsUntil([&] { return screen->monthLabel()->text() == thisMonth && values().size() >= 3; }));

  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(tree.pageTitle(), "New transaction");
  // A Save the form refuses says what is missing, on the form's one error line.
  tree.window.click(tree.window.findVisible("nav.save"));
  auto* refusal = tree.window.findVisible<TamselLabel>("form.error");
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->text(), "Enter an amount and a category.");
  EXPECT_TRUE(refusal->isAnnounced());
  tree.window.save("budget-add-transaction-refused");
  // The refused save sent nothing to the service.
  EXPECT_EQ(tree.requestCount("POST /transactions"), 0U);
  // Four digits fill the amount from the right: 1250 cents, shown as −$12.50 because a new
  // transaction here starts as an expense.
  for (const char* key : {"1", "2", "5", "0"}) tree.window.click(tree.window.findVisible(QString("key.") + key));
  std::vector<QString> labels;
  for (TamselLabel* label : shown<TamselLabel>(tree.page())) labels.push_back(label->text());
  // The form writes the sign as U+2212, while the list row below uses a hyphen.
  EXPECT_NE(std::find(labels.begin(), labels.end(), QString::fromUtf8("\u2212$12.50")), labels.end());
  tree.window.type(field("Category"), "Groceries");
  tree.window.type(field("Merchant (optional)"), "Corner shop");
  tree.window.save("budget-add-transaction");
  tree.window.click(tree.window.findVisible("nav.save"));
  ASSERT_TRUE(pumpEventsUntil([&] {
    const auto shownValues = values();
    return tree.page() == nullptr && std::find(shownValues.begin(), shownValues.end(), "-$12.50") != shownValues.end();
  })) << "the core writes the row's amount with a hyphen";
  // Exactly one POST, so the earlier refused Save added none.
  EXPECT_EQ(tree.requestCount("POST /transactions"), 1U);
}

}  // namespace
}  // namespace pelmora::testing
