/*
 * Screen tests for the budget page and the add-transaction form. One parameterised suite renders
 * variants of a sample month and checks which parts of the scroll document show. The other tests
 * drive the page in a ScreenWindow: month arrows and the modal form, what a screen reader hears
 * after each render, where keyboard focus lands when the page is rebuilt, and how layout holds up
 * in the smallest and widest windows. The form tests press keys and read back the calls its
 * delegate recorded.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCharts.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/kit/TamselStat.h"
#include "desktop/screens/addtransaction/AddTransactionViewHolder.h"
#include "desktop/screens/budget/BudgetViewHolder.h"
#include "desktop/screens/shared/SectionLabel.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "tests/screens/planner/PlannerDelegates.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// Sample month with two categories, two trend points and one transaction. The third category value
// matches each amount over the largest one: 20 / 100 = 0.2 for Fuel.
BudgetViewModel month() {
  BudgetViewModel model;
  model.monthLabel = "March 2024";
  model.spent = "$120.00";
  model.income = "$2,000.00";
  model.net = "$1,880.00";
  model.categories = {{"Groceries", "$100.00", 1}, {"Fuel", "$20.00", 0.2}};
  model.trend = {{"Feb", 300, 2000}, {"Mar", 120, 2000}};
  model.transactions = {{"t1", "Corner shop", "Groceries \u00b7 Mar 4", "\u2212$100.00", true}};
  return model;
}

// One render and what it must show. sections lists the visible section captions in screen order,
// and the flags give the expected count of each widget kind (spinner, banner, tiles, chart).
struct BudgetCase {
  const char* name;
  BudgetViewModel model;
  std::vector<const char*> sections;
  bool spinner;
  bool banner;
  bool tiles;
  bool chart;
};

void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }

// Takes the model by value, so the change edits a copy and each month() result stays as built.
// Captureless lambdas convert to the function pointer.
BudgetViewModel changed(BudgetViewModel model, void (*change)(BudgetViewModel&)) {
  change(model);
  return model;
}

class BudgetStates : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BudgetStates, ShowTheNavigatorAndTheirRows) {
  const BudgetCase& c = GetParam();
  auto holder = std::make_shared<BudgetViewHolder>();
  QWidget* doc = holder->screen()->scroll()->doc();
  holder->renderBudget(c.model);
  EXPECT_EQ(holder->screen()->monthLabel()->text(), QString::fromStdString(c.model.monthLabel));
  EXPECT_TRUE(holder->screen()->monthNavigator()->isVisibleTo(doc));
  // Widgets are counted only when visible inside the scroll document, so hidden leftovers from an
  // earlier state do not count.
  EXPECT_EQ(shown<TamselSpinner>(doc).size(), c.spinner ? 1U : 0U);
  EXPECT_EQ(shown<TamselBanner>(doc).size(), c.banner ? 1U : 0U);
  // Three tiles per month: spent, income and net.
  EXPECT_EQ(shown<TamselStat>(doc).size(), c.tiles ? 3U : 0U);
  EXPECT_EQ(shown<TamselBarChart>(doc).size(), c.chart ? 1U : 0U);
  std::vector<QString> sections;
  for (SectionLabel* label : shown<SectionLabel>(doc)) sections.push_back(label->caption()->text());
  std::vector<QString> expected;
  for (const char* section : c.sections) expected.push_back(QString::fromUtf8(section));
  // Compares captions in order, so a section shown out of place fails here too.
  EXPECT_EQ(sections, expected);
}

// The loading case also sets an error message, so loading wins: a spinner but no banner. The
// lambdas use the comma operator to make two assignments in one statement.
INSTANTIATE_TEST_SUITE_P(
    Cases, BudgetStates,
    ::testing::Values(BudgetCase{"Month", month(), {"BY CATEGORY", "TRANSACTIONS"}, false, false, true, true},
                      BudgetCase{"LoadingHidesEverythingButTheNavigator",
                                 changed(month(), [](BudgetViewModel& m) { m.isLoading = true, m.errorMessage = "x"; }),
                                 {},
                                 true,
                                 false,
                                 false,
                                 false},
                      BudgetCase{"Error",
                                 changed(month(), [](BudgetViewModel& m) { m.errorMessage = "Offline"; }),
                                 {},
                                 false,
                                 true,
                                 false,
                                 false},
                      BudgetCase{"NothingButTiles",
                                 changed(month(),
                                         [](BudgetViewModel& m) {
                                           // Clears the lists and the label but keeps the totals,
                                           // so only the three tiles remain, with no chart and no
                                           // section.
                                           m.trend.clear(), m.categories.clear(), m.transactions.clear(),
                                               m.monthLabel.clear();
                                         }),
                                 {},
                                 false,
                                 false,
                                 true,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BudgetView, ArrowsAndPlusSendOneOperationPerClickAndTheFormOpensAsAPage) {
  auto holder = std::make_shared<BudgetViewHolder>();
  auto delegate = std::make_shared<RecordingBudgetDelegate>();
  holder->setDelegate(delegate);
  ScreenWindow window;
  window.show(holder->makeNSView());
  holder->renderBudget(month());
  pumpEvents();

  // The month navigator holds exactly the previous and next buttons, in that order.
  const auto buttons = shown<TamselButton>(holder->screen()->monthNavigator());
  ASSERT_EQ(buttons.size(), 2U);
  window.click(buttons[0]);
  window.click(buttons[0]);
  // Rendered as loading between clicks. The next-month click below must still be sent, so loading
  // does not block the arrows.
  holder->renderBudget(changed(month(), [](BudgetViewModel& m) { m.isLoading = true; }));
  pumpEvents();
  window.click(buttons[1]);
  // didAppear comes first, from showing the page, and then one operation per click.
  EXPECT_EQ(take(delegate->calls),
            (std::vector<std::string>{"didAppear", "didTapPreviousMonth", "didTapPreviousMonth", "didTapNextMonth"}));

  auto form = std::make_shared<AddTransactionViewHolder>();
  auto formDelegate = std::make_shared<RecordingAddTransactionDelegate>();
  form->setDelegate(formDelegate);
  holder->showAddTransaction(form);
  ASSERT_NE(holder->modal().page(), nullptr);
  EXPECT_EQ(holder->modal().page()->bar()->titleLabel()->text(), "New transaction");
  // The back button of the form's page bar sends the cancel. The recorded order is cancel first,
  // then didAppear.
  window.click(holder->modal().page()->bar()->backButton());
  pumpEvents();
  EXPECT_EQ(take(formDelegate->calls), (std::vector<std::string>{"didTapCancel", "didAppear"}));
  holder->hideAddTransaction();
  // Called twice on purpose: a second hide with no page open must leave the modal empty.
  holder->hideAddTransaction();
  EXPECT_EQ(holder->modal().page(), nullptr);
}

// A reader hears a month once it is in: with its totals, or that it has none; the loading before
// it and a render that brings the same again say nothing. From ‹ the totals are the next Tab stops.
TEST(BudgetView, TheMonthIsToldWithItsTotalsOnceInAndTheTotalsAreTabStops) {
  auto holder = std::make_shared<BudgetViewHolder>();
  ScreenWindow window;
  window.show(holder->makeNSView());
  pumpEvents();
  ListeningReader reader;
  BudgetViewModel december = changed(month(), [](BudgetViewModel& m) {
    m.monthLabel = "December 2026";
    m.spent = "$333.84";
    m.income = "$4,200.00";
    m.net = "$3,866.16";
  });
  // Loading, then the same month twice: only one announcement is expected, because a repeat render
  // says nothing.
  holder->renderBudget(changed(december, [](BudgetViewModel& m) { m.isLoading = true; }));
  holder->renderBudget(december);
  holder->renderBudget(december);
  pumpEvents();
  EXPECT_EQ(reader.spoken(), std::vector<QString>{"December 2026: spent $333.84, income $4,200.00, net $3,866.16"});

  // A saved transaction: the month loads again and is told with its new totals.
  reader.forget();
  holder->renderBudget(changed(december, [](BudgetViewModel& m) { m.isLoading = true; }));
  // Only spent and net change. A reload after a save is announced again with the new figures.
  holder->renderBudget(changed(december, [](BudgetViewModel& m) { m.spent = "$335.09", m.net = "$3,864.91"; }));
  pumpEvents();
  EXPECT_EQ(reader.spoken(), std::vector<QString>{"December 2026: spent $335.09, income $4,200.00, net $3,864.91"});

  reader.forget();
  // A model with only a label set is announced as a month with no transactions.
  BudgetViewModel june;
  june.monthLabel = "June 2026";
  holder->renderBudget(changed(june, [](BudgetViewModel& m) { m.isLoading = true; }));
  holder->renderBudget(june);
  pumpEvents();
  EXPECT_EQ(reader.spoken(), std::vector<QString>{"June 2026: no transactions"});

  // Four Tabs from the previous arrow land on the next arrow and then the three tiles. Each stop
  // is read as accessible name plus description.
  auto* previous = window.findVisible("budget.previousMonth");
  previous->setFocus(Qt::TabFocusReason);
  std::vector<QString> stops;
  for (int i = 0; i < 4; ++i) {
    window.key(Qt::Key_Tab);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    stops.push_back(face->text(QAccessible::Name) + " " + face->text(QAccessible::Description));
  }
  EXPECT_EQ(stops,
            (std::vector<QString>{QString::fromUtf8("\u203a Next month"), "Spent $0.00", "Income $0.00", "Net $0.00"}));
  window.save("budget-empty-month-net-focused");
}

// Each render makes the tiles and lists anew: the keyboard on a tile or a list row stays on it when
// the month reads the same, and goes to its counterpart when the figures change, never out of the
// column.
TEST(BudgetView, ARenderKeepsTheKeyboardOnItsTileAndRow) {
  auto holder = std::make_shared<BudgetViewHolder>();
  ScreenWindow window;
  window.show(holder->makeNSView());
  holder->renderBudget(month());
  pumpEvents();
  // Gives "none" when nothing has focus, so a failure message stays readable.
  auto focusName = [] {
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QStringLiteral("none");
  };
  auto spokenValue = [] {
    return QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Description);
  };

  // QPointer turns null if the tile is destroyed rather than leaving a dangling pointer.
  QPointer<QWidget> spent = window.findVisible("budget.stat.spent");
  spent->setFocus(Qt::TabFocusReason);
  holder->renderBudget(month());
  pumpEvents();
  // Same figures, so focus stays on the very same tile widget.
  EXPECT_EQ(QApplication::focusWidget(), spent.data()) << "the same tile, nothing spoken";

  // A changed figure rebuilds the tile. Focus must land on the widget with the same name, and that
  // widget must now read the new value.
  BudgetViewModel more = changed(month(), [](BudgetViewModel& m) { m.spent = "$150.00"; });
  holder->renderBudget(more);
  pumpEvents();
  EXPECT_EQ(focusName().toStdString(), "budget.stat.spent");
  EXPECT_EQ(spokenValue().toStdString(), "$150.00");

  window.findVisible("budget.transactions")
      ->findChildren<QWidget*>("budget.transactions.row")
      .front()
      ->setFocus(Qt::TabFocusReason);
  // Changing the title rebuilds the row. Focus must follow to the row that now reads "Market".
  more.transactions.front().title = "Market";
  holder->renderBudget(more);
  pumpEvents();
  EXPECT_EQ(focusName().toStdString(), "budget.transactions.row");
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())
                  ->text(QAccessible::Name)
                  .contains(QStringLiteral("Market")));
}

// In the smallest window every figure is shown whole: the tiles wrap onto more rows rather than
// cutting a value, and the page scrolls.
TEST(BudgetView, StatTilesShowEveryValueWholeInTheSmallestWindow) {
  auto holder = std::make_shared<BudgetViewHolder>();
  ScreenWindow window;
  window.show(holder->makeNSView());
  window.widget()->resize(ScreenWindow::kMinimumWidth, ScreenWindow::kMinimumHeight);
  holder->renderBudget(changed(month(), [](BudgetViewModel& m) {
    // Figures far wider than a tile normally is, so the row has to wrap.
    m.spent = "$1,313,319,456.78";
    m.income = "$1,004,300,437.21";
    m.net = "-$309,019,019.57";
  }));
  pumpEvents();
  const auto tiles = shown<TamselStat>(holder->screen()->scroll()->doc());
  ASSERT_EQ(tiles.size(), 3U);
  for (TamselStat* tile : tiles) {
    TamselLabel* value = tile->valueView();
    // A value narrower than its size hint would be cut off.
    EXPECT_GE(value->width(), value->sizeHint().width()) << value->text().toStdString();
    EXPECT_LE(tile->geometry().right(), tile->parentWidget()->width()) << "inside the row";
  }
  // The net tile sits below the first tile, which shows the row wrapped instead of squeezing.
  EXPECT_GT(tiles[2]->geometry().top(), tiles[0]->geometry().top()) << "the last tile wrapped";
  // Put back to the standard size before saving, so the screenshot shows the usual layout.
  window.widget()->resize(ScreenWindow::kWidth, ScreenWindow::kHeight);
  pumpEvents();
  window.save("budget-wide-figures");
}

// In a wide window the keypad form keeps a reading width, centred, instead of running across the
// whole window.
TEST(AddTransactionForm, KeepsAReadingWidthCentredInAWideWindow) {
  auto form = std::make_shared<AddTransactionViewHolder>();
  ScreenWindow window;
  window.show(form->makeNSView());
  window.widget()->resize(ScreenWindow::kWideWidth, ScreenWindow::kWideHeight);
  pumpEvents();
  QWidget* key = window.findVisible("key.7");
  QLineEdit* category = form->category()->input()->field();
  ASSERT_NE(key, nullptr);
  // In the wide window a keypad key stays at most 220 wide and the category field at most 640,
  // with the field's centre within 8 pixels of the window's middle.
  EXPECT_LE(key->width(), 220);
  EXPECT_LE(category->width(), 640);
  const int middle = category->mapTo(window.widget(), category->rect().center()).x();
  EXPECT_NEAR(middle, ScreenWindow::kWideWidth / 2, 8);
  window.widget()->resize(ScreenWindow::kWidth, ScreenWindow::kHeight);
  pumpEvents();
  window.save("keypad");
}

TEST(AddTransactionForm, KeysSwitchAndSave) {
  auto form = std::make_shared<AddTransactionViewHolder>();
  auto delegate = std::make_shared<RecordingAddTransactionDelegate>();
  form->setDelegate(delegate);
  ScreenWindow window;
  window.show(form->makeNSView());
  take(delegate->calls);
  // A new form shows a zero expense in ink, and selection 0 is expense, as the renders below
  // confirm.
  EXPECT_EQ(form->amount()->text(), "\u2212$0.00");
  EXPECT_EQ(form->amount()->textColor(), Tamsel::ink());
  EXPECT_EQ(form->typeSwitch()->selection(), 0);

  // Five keys give four calls: "00" sends one appendDoubleZero, and "x" sends nothing.
  for (const char* key : {"1", "2", "00", "\u232b", "x"}) form->tapKey(QString::fromUtf8(key));
  EXPECT_EQ(take(delegate->calls),
            (std::vector<std::string>{"appendDigit(1)", "appendDigit(2)", "appendDoubleZero", "deleteDigit"}));
  auto* seven = window.find<TamselButton>("key.7");
  ASSERT_NE(seven, nullptr);
  window.click(seven);
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"appendDigit(7)"}));

  // A click at three quarters of the width lands in the second segment, which sends
  // setType(income).
  userClick(form->typeSwitch(), QPoint(form->typeSwitch()->width() * 3 / 4, form->typeSwitch()->height() / 2));
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"setType(income)"}));

  AddTransactionViewModel model;
  model.type = "income";
  model.amountDisplay = "+$12.00";
  // Set to expense first, so the render below has to move it to 1 by itself.
  form->typeSwitch()->setSelection(0);
  form->renderAddTransaction(model);
  EXPECT_EQ(form->amount()->text(), "+$12.00");
  EXPECT_EQ(form->amount()->textColor(), Tamsel::good());
  EXPECT_EQ(form->typeSwitch()->selection(), 1);
  model.type = "expense";
  form->renderAddTransaction(model);
  EXPECT_EQ(form->typeSwitch()->selection(), 0);
  // Changing the switch from a render must not echo back as a type change.
  EXPECT_TRUE(delegate->calls.empty()) << "a render sends no type back";

  // The merchant keeps its edge spaces, so the field text is sent untrimmed.
  form->merchant()->input()->field()->setText(" Corner shop ");
  form->datePicker()->setDate(QDate(2024, 3, 5));
  take(delegate->calls);
  form->save();
  // save sends every field first (empty category and note included) and then save, in this order.
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"setCategory()", "setMerchant( Corner shop )", "setNote()",
                                                             "setDate(2024,3,5)", "save"}));
}

}  // namespace
}  // namespace pelmora::testing
