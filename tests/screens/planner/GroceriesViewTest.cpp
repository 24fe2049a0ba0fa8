/*
 * Tests the groceries screen by rendering view models through the holder's renderGroceries and
 * checking which widgets are shown, where the keyboard focus goes, what a ListeningReader hears
 * and which calls the recording delegate logs. The fixture builds a holder, attaches a
 * RecordingGroceriesDelegate, shows the holder's view in a ScreenWindow and drains the log, so
 * each test starts from no calls. Most checks follow render(), which pumps events so deferred
 * layout and focus work has run first. A parameterised suite checks that loading, error, items and
 * empty states exclude each other, and a Retry fixture follows the focus through a failed load, a
 * retry and the answer. Other tests cover row recycling in long lists, in-place updates, clicks,
 * keys, accessibility actions and the add and edit item pages.
 */
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselEmptyState.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/screens/groceries/GroceriesViewHolder.h"
#include "desktop/screens/groceries/GroceryRowView.h"
#include "desktop/screens/groceryforms/AddGroceryItemViewHolder.h"
#include "desktop/screens/groceryforms/EditGroceryItemViewHolder.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "tests/screens/planner/PlannerDelegates.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace pelmora::testing {
namespace {

// Ids run "g0", "g1", …, names "Item 0", "Item 1", …; odd indices get quantity "2 gal" and even
// ones an empty quantity, so listOf(3) gives g0 with no quantity, g1 with "2 gal" and g2 with
// none. Every item shares the one checked flag.
GroceriesViewModel listOf(int count, bool checked = false) {
  GroceriesViewModel model;
  for (int i = 0; i < count; ++i) {
    model.items.push_back({"g" + std::to_string(i), "Item " + std::to_string(i), i % 2 ? "2 gal" : "", checked});
  }
  return model;
}

class GroceriesViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = std::make_shared<GroceriesViewHolder>();
    holder->setDelegate(delegate);
    window.show(holder->makeNSView());
    // Drains whatever setup logged, so a test's expected call list holds only its own calls.
    take(delegate->calls);
  }

  void render(const GroceriesViewModel& model) {
    holder->renderGroceries(model);
    // Without this pump, layout and deferred focus or announcement work would not have run when
    // the test inspects the screen.
    pumpEvents();
  }

  GroceriesScreen* screen() { return holder->screen(); }

  std::shared_ptr<GroceriesViewHolder> holder;
  ScreenWindow window;
  std::shared_ptr<RecordingGroceriesDelegate> delegate = std::make_shared<RecordingGroceriesDelegate>();
};

// Expected counts of visible spinners, banners and row widgets for one rendered model.
struct StateCase {
  const char* name;
  GroceriesViewModel model;
  int spinners;
  int banners;
  int rows;
  const char* emptySubtitle;  // nullptr: no empty card
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class GroceriesStates : public GroceriesViewTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(GroceriesStates, ShowExactlyOneState) {
  const StateCase& c = GetParam();
  render(c.model);
  // Saved under a per-case name, so each state gets its own output.
  window.save(QString("groceries-") + c.name);
  QWidget* doc = screen()->scroll()->doc();
  EXPECT_EQ(shown<TamselSpinner>(doc).size(), static_cast<std::size_t>(c.spinners));
  EXPECT_EQ(shown<TamselBanner>(doc).size(), static_cast<std::size_t>(c.banners));
  EXPECT_EQ(screen()->rowViews().size(), static_cast<std::size_t>(c.rows));
  const auto empties = shown<TamselEmptyState>(doc);
  // An ASSERT rather than an EXPECT, so the empties[0] lookups below only run when exactly one
  // empty card is shown.
  ASSERT_EQ(empties.size(), c.emptySubtitle ? 1U : 0U);
  if (c.emptySubtitle) {
    EXPECT_EQ(empties[0]->titleView()->text(), "Nothing on the list");
    EXPECT_EQ(empties[0]->subtitleView()->text(), QString::fromUtf8(c.emptySubtitle));
  }
  // Only the error case shows a banner, and it must carry the error text and exactly one visible
  // button, titled "Retry".
  if (c.banners == 1) {
    EXPECT_EQ(shown<TamselBanner>(doc)[0]->textView()->text(), "Server said no");
    const auto buttons = shown<TamselButton>(doc);
    ASSERT_EQ(buttons.size(), 1U);
    EXPECT_EQ(buttons[0]->title(), "Retry");
  }
}

// Takes the model by value and overrides loading, error and the empty-state line. The line
// defaults to kGroceriesReradiLine, so a caller passes "" to get a model without one.
GroceriesViewModel with(GroceriesViewModel model, bool loading, std::optional<std::string> error,
                        std::string reradi = kGroceriesReradiLine) {
  model.isLoading = loading;
  model.errorMessage = std::move(error);
  model.reradiLine = std::move(reradi);
  return model;
}

// The loading case also carries an error and three items, yet expects only the spinner. The two
// empty cases show that the empty card's subtitle is the model's line when it has one, and
// otherwise "Add your first item to get started.". The last argument names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroceriesStates,
    ::testing::Values(StateCase{"LoadingWinsOverErrorAndItems", with(listOf(3), true, "Server said no"), 1, 0, 0,
                                nullptr},
                      StateCase{"ErrorHidesItems", with(listOf(3), false, "Server said no"), 0, 1, 0, nullptr},
                      StateCase{"ItemsInOrder", listOf(3), 0, 0, 3, nullptr},
                      StateCase{"EmptyWithLine", with({}, false, std::nullopt), 0, 0, 0, kGroceriesReradiLine},
                      StateCase{"EmptyWithoutLine", with({}, false, std::nullopt, ""), 0, 0, 0,
                                "Add your first item to get started."}),
    [](const auto& info) { return std::string(info.param.name); });

// An item checked here had been deleted by another member: the service's words show over the list,
// which stays (no error, no Retry), and go with the next render that has none.
TEST_F(GroceriesViewTest, ANoticeShowsOverTheListWhichStays) {
  const QString gone = QStringLiteral("That item is no longer on the list.");
  GroceriesViewModel model = listOf(3);
  model.notice = gone.toStdString();
  render(model);
  window.save("groceries-notice");
  QWidget* doc = screen()->scroll()->doc();
  auto banners = shown<TamselBanner>(doc);
  ASSERT_EQ(banners.size(), 1U);
  EXPECT_EQ(banners[0]->textView()->text(), gone);
  EXPECT_EQ(screen()->rowViews().size(), 3U);
  EXPECT_TRUE(shown<TamselButton>(doc).empty());

  // The next render has no notice, so the banner goes while the rows stay.
  model.notice.reset();
  render(model);
  EXPECT_TRUE(shown<TamselBanner>(doc).empty());
  EXPECT_EQ(screen()->rowViews().size(), 3U);

  // The item was the last one: the words stay over the empty card.
  GroceriesViewModel empty;
  empty.notice = gone.toStdString();
  render(empty);
  ASSERT_EQ(shown<TamselBanner>(doc).size(), 1U);
  EXPECT_EQ(shown<TamselEmptyState>(doc).size(), 1U);
}

// A check on an item another member deleted: the refusal shows, then the list without the item.
// What a reader hears is the refusal and then the item now under the keyboard, named whole; the
// item that takes the row is no change of a mark, whatever its mark is.
TEST_F(GroceriesViewTest, ARowWhoseItemWentNamesTheItemNowUnderTheKeyboard) {
  // onBox puts the focus on the row's checkbox instead of the row itself. nextChecked is the mark
  // of the item that slides into the row, and heard is the second thing the reader should speak.
  struct Case {
    const char* name;
    bool onBox;
    bool nextChecked;
    const char* heard;
  };
  const Case cases[] = {
      {"row, next unchecked", false, false, "Item 2, not checked"},
      {"row, next checked", false, true, "Item 2, checked"},
      {"box, next checked", true, true, "Item 2, checked"},
  };
  const QString gone = QStringLiteral("That item is no longer on the list.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroceriesViewModel model = listOf(3);
    // The removed item is checked, so in the first case the row's mark goes from checked to
    // unchecked, yet no StateChanged may be reported.
    model.items[1].checked = true;
    model.items[2].checked = c.nextChecked;
    render(model);
    GroceryRowView* row = screen()->rowViews()[1];
    QWidget* keyboard = c.onBox ? static_cast<QWidget*>(row->checkbox()) : row;
    keyboard->setFocus(Qt::TabFocusReason);
    pumpEvents();
    // Made after the focus move, so only what follows the notice and the removal is recorded.
    ListeningReader reader;
    model.notice = gone.toStdString();
    // Two renders, the notice first and then the list without g1, so the reader hears the notice
    // before the name of the item now in the row.
    render(model);
    model.items.erase(model.items.begin() + 1);
    render(model);
    // The focused widget survives the removal: the row at index 1 is reused for g2 rather than
    // replaced.
    EXPECT_EQ(QApplication::focusWidget(), keyboard);
    EXPECT_EQ(reader.spoken(), (std::vector<QString>{gone, QString::fromUtf8(c.heard)}));
    EXPECT_EQ(reader.count(QAccessible::StateChanged, row), 0);
    EXPECT_EQ(reader.count(QAccessible::StateChanged, row->checkbox()), 0);
    model.notice.reset();
    // Empties the screen so that rows and focus from this case do not carry into the next one.
    render(listOf(0));
  }
}

// Three clicks in row coordinates yield exactly two logged calls, a toggle and then a tap, both
// for g1.
TEST_F(GroceriesViewTest, ClicksOnTheMarkTheRowAndTheMarginSendOneThingEach) {
  render(listOf(2));
  GroceryRowView* row = screen()->rowViews()[1];
  const QRect mark = row->checkbox()->geometry();

  userClick(row, mark.center());
  // The click only asks the delegate, so the box keeps its old state until a render sets it.
  EXPECT_FALSE(row->checkbox()->isOn()) << "the mark is the core's: the box shows what the row is given";
  userClick(row, QPoint(row->width() / 2, row->height() / 2));
  userClick(row, QPoint(mark.right() + 5, mark.center().y()));

  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didToggleItem(g1)", "didTapItem(g1)"}));
}

// Return on a focused row opens it, Tab moves to that row's checkbox, and Space there toggles,
// giving a tap and then a toggle for g0.
TEST_F(GroceriesViewTest, TheKeyboardOpensARowAndTabsOnToItsMark) {
  render(listOf(2));
  GroceryRowView* row = screen()->rowViews()[0];
  row->setFocus(Qt::TabFocusReason);
  window.key(Qt::Key_Return);
  window.key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), row->checkbox());
  window.key(Qt::Key_Space);
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didTapItem(g0)", "didToggleItem(g0)"}));
}

// Retry from the keyboard after the service comes back: the keyboard never leaves the tab while the
// list loads (the spinner holds it, which a reader calls loading) and lands on the list's current
// row once the list is back, so a reader speaks the list; a second failure leaves it on "Retry".
// The answer renders as the core renders it, in one turn: loading ends (the empty state for a
// moment, since a failure kept no rows), then the rows.
class GroceriesRetryTest : public GroceriesViewTest {
 protected:
  // Searches every TamselButton under the screen and returns the first one that is actually
  // visible and titled "Retry", or nullptr.
  QWidget* retryButton() {
    for (TamselButton* button : screen()->findChildren<TamselButton*>()) {
      if (button->isVisible() && button->title() == "Retry") return button;
    }
    return nullptr;
  }

  // Fails the load, presses Retry from the keyboard and starts watching where the keyboard goes.
  void pressRetry() {
    // Sets up the failed state so that a Retry button exists. Because this helper holds ASSERTs,
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test when it fails.
    render(failed);
    QWidget* retry = retryButton();
    ASSERT_NE(retry, nullptr);
    retry->setFocus(Qt::TabFocusReason);
    window.key(Qt::Key_Space);
    EXPECT_EQ(take(delegate->calls), std::vector<std::string>{"didTapRetry"});
    // Logs the class name of any widget outside the screen that gains focus. Using the screen as
    // context drops the lambda if the screen is destroyed.
    watch = QObject::connect(qApp, &QApplication::focusChanged, screen(), [this](QWidget*, QWidget* now) {
      if (now != nullptr && !screen()->isAncestorOf(now)) strays.push_back(now->metaObject()->className());
    });
    render(loading());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // While loading, the focus must rest on the spinner, not fall out of the tab.
    EXPECT_NE(qobject_cast<TamselSpinner*>(QApplication::focusWidget()), nullptr);
  }

  // Two renders with no pump between them, an empty model and then the loaded one, so the
  // transient empty state and the rows arrive in the same turn.
  void answer(const GroceriesViewModel& loaded) {
    holder->renderGroceries(GroceriesViewModel{});
    holder->renderGroceries(loaded);
  }

  static GroceriesViewModel loading() {
    GroceriesViewModel model;
    model.isLoading = true;
    return model;
  }

  // Every control outside the tab that took the keyboard after Retry.
  std::vector<std::string> strays;
  // Disconnected by each test before it checks strays, so focus moves during teardown are not
  // counted.
  QMetaObject::Connection watch;
  // A failed load with no items, built once by an immediately invoked lambda.
  const GroceriesViewModel failed = [] {
    GroceriesViewModel model;
    model.errorMessage = "Couldn't load your list (503).";
    return model;
  }();
};

TEST_F(GroceriesRetryTest, RetryFromTheKeyboardLandsOnTheListOnceItIsBack) {
  ASSERT_NO_FATAL_FAILURE(pressRetry());
  // A second failure: the focus must settle on the new Retry button. pumpEventsUntil is used
  // because the focus moves on a later turn.
  render(failed);
  ASSERT_TRUE(
      pumpEventsUntil([&] { return retryButton() != nullptr && QApplication::focusWidget() == retryButton(); }));
  render(loading());
  answer(listOf(3));
  ASSERT_TRUE(pumpEventsUntil(
      [&] { return screen()->list() != nullptr && screen()->list()->isAncestorOf(QApplication::focusWidget()); }));
  // The focus lands on the list's first row, index 0.
  EXPECT_EQ(screen()->list()->indexOf(QApplication::focusWidget()), 0);
  QObject::disconnect(watch);
  EXPECT_TRUE(strays.empty()) << "the keyboard left the tab for " << ::testing::PrintToString(strays);
}

// A list that comes back empty leaves nothing in the column to hold the keyboard: it goes to the
// bar's plus button, the one thing to do next.
TEST_F(GroceriesRetryTest, AnEmptyListBackAfterRetryHandsTheKeyboardToAddItem) {
  ASSERT_NO_FATAL_FAILURE(pressRetry());
  // An empty answer leaves no row to take the focus, so it must reach the nav bar button described
  // as "Add item".
  answer(GroceriesViewModel{});
  ASSERT_TRUE(pumpEventsUntil([] { return qobject_cast<NavBarIconButton*>(QApplication::focusWidget()) != nullptr; }));
  EXPECT_EQ(QApplication::focusWidget()->accessibleDescription(), "Add item");
  QObject::disconnect(watch);
  EXPECT_TRUE(strays.empty()) << "the keyboard left the tab for " << ::testing::PrintToString(strays);
}

// Space on a row asks the core to check the item; the render that answers sets the box, and the
// row, which has the keyboard, tells a reader its new state.
TEST_F(GroceriesViewTest, SpaceOnARowChecksTheItemAndTheFocusedRowReportsIt) {
  render(listOf(2));
  GroceryRowView* row = screen()->rowViews()[0];
  row->setFocus(Qt::TabFocusReason);
  // Made before the key, so it records the StateChanged that the later render causes.
  ListeningReader reader;
  window.key(Qt::Key_Space);
  EXPECT_EQ(take(delegate->calls), std::vector<std::string>{"didToggleItem(g0)"});
  // Space only asks the delegate; the box stays unchecked until a render with the item checked.
  EXPECT_FALSE(row->checkbox()->isOn());

  GroceriesViewModel checked = listOf(2);
  checked.items[0].checked = true;
  // The same row object is checked after this render, so it was updated in place rather than
  // rebuilt.
  render(checked);
  EXPECT_TRUE(row->checkbox()->isOn());
  // The row reports itself as a checkable, checked CheckBox whose parent is a ListItem, and the
  // reader must have received a StateChanged for the row with the checked flag set.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
  // A reader speaks the change of a check box it is on, and of a list item nothing; the row stands
  // in an item of the list, which a reader counts.
  EXPECT_EQ(face->role(), QAccessible::CheckBox);
  ASSERT_NE(face->parent(), nullptr);
  EXPECT_EQ(face->parent()->role(), QAccessible::ListItem);
  EXPECT_TRUE(face->state().checkable);
  EXPECT_TRUE(face->state().checked);
  const auto& heard = reader.all();
  const bool rowTold = std::any_of(heard.begin(), heard.end(), [row](const ListeningReader::Heard& h) {
    return h.type == QAccessible::StateChanged && h.object == row && h.changed.checked;
  });
  EXPECT_TRUE(rowTold);
}

// Assistive technology's actions on a row: toggle checks the item, press opens it.
TEST_F(GroceriesViewTest, ARowsToggleActionChecksAndItsPressOpens) {
  render(listOf(2));
  QAccessibleActionInterface* actions =
      QAccessible::queryAccessibleInterface(screen()->rowViews()[1])->actionInterface();
  ASSERT_NE(actions, nullptr);
  // Toggle comes before press in the action list. Each action sends one delegate call for g1.
  EXPECT_EQ(actions->actionNames(),
            (QStringList{QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}));
  actions->doAction(QAccessibleActionInterface::toggleAction());
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didToggleItem(g1)", "didTapItem(g1)"}));
}

TEST_F(GroceriesViewTest, ARenderOfTheSameItemsUpdatesRowsInPlaceAndKeepsTheScrollPosition) {
  render(listOf(60));
  QScrollBar* bar = screen()->scroll()->scroll()->verticalScrollBar();
  // Scrolled far enough that some rows near the top have been recycled.
  bar->setValue(700);
  pumpEvents();
  const auto before = screen()->rowViews();
  ASSERT_GE(before.size(), 2U);
  // rowViews() holds only the rows in view, so before[1] need not be item 1, and its list index is
  // looked up instead.
  const int index = screen()->list()->indexOf(before[1]);
  ASSERT_GT(index, 0);

  GroceriesViewModel changed = listOf(60);
  changed.items[static_cast<std::size_t>(index)].checked = true;
  render(changed);
  // Same widget pointers after the render: the update reuses the existing rows.
  EXPECT_EQ(screen()->rowViews(), before);
  EXPECT_TRUE(before[1]->checkbox()->isOn());
  EXPECT_EQ(bar->value(), 700);

  // A loading render and then a longer list still leave the scroll bar at 700.
  render(with(listOf(60), true, std::nullopt));
  render(listOf(61));
  EXPECT_EQ(bar->value(), 700) << "the list comes back where the reader left it";
}

TEST_F(GroceriesViewTest, AListOfThousandsHoldsRowWidgetsOnlyForTheRowsInView) {
  render(listOf(3000));
  ASSERT_EQ(screen()->list()->count(), 3000);
  // The list model holds all 3000 entries, but fewer than 40 row widgets and fewer than 200
  // widgets in all exist under the screen.
  EXPECT_LT(screen()->rowViews().size(), 40U);
  EXPECT_LT(screen()->findChildren<QWidget*>().size(), 200);

  QScrollBar* bar = screen()->scroll()->scroll()->verticalScrollBar();
  bar->setValue(bar->maximum());
  pumpEvents();
  const auto rows = screen()->rowViews();
  ASSERT_FALSE(rows.empty());
  // Scrolled to the bottom, the last row in view shows the last item, g2999.
  EXPECT_EQ(rows.back()->row().id, "g2999");
  EXPECT_LT(screen()->findChildren<QWidget*>().size(), 200) << "rows scrolled out of view are recycled";

  GroceriesViewModel replaced = listOf(3000, true);
  // Every item becomes checked, so any visible row still unchecked would be one that kept its old
  // data.
  render(replaced);
  for (GroceryRowView* row : screen()->rowViews()) {
    EXPECT_TRUE(row->checkbox()->isOn()) << "a render shows no stale row: " << row->row().id;
  }
}

TEST_F(GroceriesViewTest, ACheckedItemIsStruckThroughAndMuted) {
  GroceriesViewModel model = listOf(2);
  model.items[0].checked = true;
  render(model);
  // nameFont is static and takes the checked state; only the checked font has strikeout set.
  EXPECT_TRUE(GroceryRowView::nameFont(true).font.strikeOut());
  EXPECT_FALSE(GroceryRowView::nameFont(false).font.strikeOut());
  // Row 0 is g0, whose quantity listOf leaves empty; row 1 is g1, with "2 gal".
  EXPECT_TRUE(screen()->rowViews()[0]->quantityRect().isEmpty()) << "no quantity, no text";
  EXPECT_FALSE(screen()->rowViews()[1]->quantityRect().isEmpty());
}

TEST_F(GroceriesViewTest, PagesReplaceEachOtherAndTheirButtonsReachTheForm) {
  auto add = std::make_shared<AddGroceryItemViewHolder>();
  auto addDelegate = std::make_shared<RecordingAddItemDelegate>();
  add->setDelegate(addDelegate);
  auto edit = std::make_shared<EditGroceryItemViewHolder>();

  holder->showAddItem(add);
  ASSERT_NE(holder->modal().page(), nullptr);
  EXPECT_EQ(holder->modal().page()->bar()->titleLabel()->text(), "New item");
  // Leading and trailing spaces reach the delegate untouched, and the empty quantity ends the
  // logged text with "|)".
  add->fields().name()->input()->field()->setText("  Oat milk ");
  // The bar's trailing view saves and its back button cancels, in that order.
  window.click(holder->modal().page()->bar()->trailingView());
  window.click(holder->modal().page()->bar()->backButton());
  EXPECT_EQ(take(addDelegate->calls), (std::vector<std::string>{"didTapSave(  Oat milk |)", "didTapCancel"}));

  holder->showEditItem(edit);
  EXPECT_EQ(holder->modal().page()->bar()->titleLabel()->text(), "Edit item");
  // Showing the edit page replaces the add page: a single nav screen is visible.
  EXPECT_EQ(shown<TamselNavScreen>(window.widget()).size(), 1U);

  // A null page leaves the edit page up.
  holder->showAddItem(nullptr);
  EXPECT_EQ(holder->modal().page()->bar()->titleLabel()->text(), "Edit item") << "no child is ignored";
  holder->hideEditItem();
  holder->hideAddItem();
  // Once both pages are hidden, the modal has no page.
  EXPECT_EQ(holder->modal().page(), nullptr);
}

TEST_F(GroceriesViewTest, DidAppearComesOnALaterTurn) {
  // A second view is made after setup; didAppear is not sent during the call but only after the
  // next pump.
  holder->makeNSView();
  EXPECT_TRUE(delegate->calls.empty());
  pumpEvents();
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didAppear"}));
}

TEST(GroceryItemForms, TheEditFormKeepsTypingAcrossARenderOfTheSameItem) {
  auto edit = std::make_shared<EditGroceryItemViewHolder>();
  auto delegate = std::make_shared<RecordingEditItemDelegate>();
  edit->setDelegate(delegate);
  QLineEdit* name = edit->fields().name()->input()->field();

  // Rendering the same item again keeps what the user typed; only a different item replaces the
  // text.
  edit->renderEditGroceryItem({"Milk", "1 gal"});
  EXPECT_EQ(name->text(), "Milk");
  name->setText("Oat milk");
  edit->renderEditGroceryItem({"Milk", "1 gal"});
  EXPECT_EQ(name->text(), "Oat milk");
  edit->renderEditGroceryItem({"Whole milk", "1 gal"});
  EXPECT_EQ(name->text(), "Whole milk") << "a changed item is shown";

  edit->form();
  edit->deleteButton()->accessiblePress();
  edit->save();
  // Save sends what the fields hold: the name from the last changed render and its quantity.
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didTapDelete", "didTapSave(Whole milk|1 gal)"}));
  // With the delegate cleared, the press logs nothing.
  edit->setDelegate({});
  edit->deleteButton()->accessiblePress();
  EXPECT_TRUE(delegate->calls.empty());
}

TEST(GroceryItemForms, OnlyTheAddFormHasPlaceholders) {
  AddGroceryItemViewHolder add;
  EditGroceryItemViewHolder edit;
  // The add form shows example placeholders, while the edit form's fields have empty placeholder
  // text.
  EXPECT_EQ(add.fields().name()->input()->field()->placeholderText(), "e.g. Milk");
  EXPECT_EQ(add.fields().quantity()->input()->field()->placeholderText(), "e.g. 2 gal");
  EXPECT_EQ(edit.fields().name()->input()->field()->placeholderText(), "");
  EXPECT_EQ(edit.fields().quantity()->input()->field()->placeholderText(), "");
}

}  // namespace
}  // namespace pelmora::testing
