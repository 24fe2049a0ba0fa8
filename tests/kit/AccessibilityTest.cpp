/*
 * Checks what a screen reader learns from the kit's widgets through Qt's accessibility interfaces:
 * the role, name and description each one exposes, the press and toggle actions and the states
 * they report, the segments a segmented control offers as tab children, and the events a
 * ListeningReader records as banners, announced labels, checks and segments change. A
 * parameterized table builds each widget from a factory and reads its interface. The other tests
 * build a page or control, usually give it a size with testing::settle, and only then create the
 * reader, so what it records starts at the step under test.
 */
#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCharts.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselProgressBar.h"
#include "desktop/kit/TamselRadio.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselToggle.h"
#include "desktop/kit/Tamsel.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

// One row of the role table. The name becomes the test's suffix through the name generator and
// PrintTo. make returns a new widget with no parent, which the test owns. The interface must
// report role as its role and label as its Name.
struct RoleCase {
  const char* name;
  std::function<QWidget*()> make;
  QAccessible::Role role;
  const char* label;
  // What a reader speaks after the name; not checked when null.
  const char* description = nullptr;
};

// Lets gtest print a failing parameter by its row name instead of the struct's raw bytes.
void PrintTo(const RoleCase& c, std::ostream* out) { *out << c.name; }

class KitAccessibilityTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(KitAccessibilityTest, ExposesRoleAndName) {
  const RoleCase& c = GetParam();
  // The factory's widget has no parent, so the unique_ptr is its only owner and deletes it when
  // the test ends.
  std::unique_ptr<QWidget> widget(c.make());
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget.get());
  // queryAccessibleInterface can return null when no interface exists, so the test stops here
  // rather than dereference it.
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), c.role);
  EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.label));
  // Only a null description skips the check. An empty string still requires an empty Description,
  // as the "row" case does.
  if (c.description != nullptr) {
    EXPECT_EQ(face->text(QAccessible::Description), QString::fromUtf8(c.description));
  }
}

// Expected names follow the widgets' own rules: a segmented control is named by its chosen
// segment, a bar chart by its two series joined with " and ", and the avatar built from "ada" by
// "A". The banner is checked against TamselAccessible::kAnnouncedRole rather than a fixed Qt role.
INSTANTIATE_TEST_SUITE_P(
    Kit, KitAccessibilityTest,
    ::testing::Values(
        RoleCase{"button",
                 [] {
                   return new TamselButton(QStringLiteral("Save"), TamselButtonVariant::primary, TamselSize::regular,
                                           false);
                 },
                 QAccessible::Button, "Save"},
        RoleCase{"label",
                 [] { return new TamselLabel(QStringLiteral("Hello"), TamselFont::system(15), Tamsel::ink()); },
                 QAccessible::StaticText, "Hello"},
        RoleCase{"toggle", [] { return new TamselToggle(false, {}, QStringLiteral("All day")); }, QAccessible::CheckBox,
                 "All day"},
        RoleCase{"checkbox", [] { return new TamselCheckbox(true, QStringLiteral("Done")); }, QAccessible::CheckBox,
                 "Done"},
        RoleCase{"radio", [] { return new TamselRadio(false, QStringLiteral("Weekly")); }, QAccessible::RadioButton,
                 "Weekly"},
        RoleCase{"segments",
                 [] {
                   // Selection index 1 chooses "B", which is therefore the Name, and the
                   // Description lists every segment joined with ", ".
                   return new TamselSegmentedControl({QStringLiteral("A"), QStringLiteral("B")}, 1);
                 },
                 QAccessible::PageTabList, "B", "A, B"},
        RoleCase{"row", [] { return new TamselListRow(QStringLiteral("Milk")); }, QAccessible::ListItem, "Milk", ""},
        RoleCase{"rowWithTheRestAsDescription",
                 [] {
                   // The subtitle and the value become the Description, joined with ", ". With
                   // only a value, the next row's Description is just "$120.00". With neither, as
                   // in "Milk", it is empty.
                   return new TamselListRow(QStringLiteral("Groceries"), QStringLiteral("Food \u00b7 Sep 30"),
                                            QString::fromUtf8("\u2212$42.10"));
                 },
                 QAccessible::ListItem, "Groceries", "Food \u00b7 Sep 30, \u2212$42.10"},
        RoleCase{"rowWithAValueOnly",
                 [] { return new TamselListRow(QStringLiteral("Food"), std::nullopt, QStringLiteral("$120.00")); },
                 QAccessible::ListItem, "Food", "$120.00"},
        RoleCase{"banner", [] { return new TamselBanner(TamselBanner::Status::danger, QStringLiteral("Failed")); },
                 TamselAccessible::kAnnouncedRole, "Failed"},
        RoleCase{"progress", [] { return new TamselProgressBar(0.25, QStringLiteral("Budget used")); },
                 QAccessible::ProgressBar, "Budget used"},
        RoleCase{"barChart",
                 [] {
                   // One month with both series. Only the Name is checked here; the wording of the
                   // values is checked in ChartsDescribeTheirValuesInWords.
                   return new TamselBarChart({{QStringLiteral("Jan"), 1200, 950}}, QStringLiteral("Income"),
                                             QStringLiteral("Spending"), Tamsel::good(), Tamsel::danger(), false);
                 },
                 QAccessible::Chart, "Income and Spending"},
        RoleCase{"avatar", [] { return new TamselAvatar(QStringLiteral("ada"), 30); }, QAccessible::Graphic, "A"}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

// The toggle is built without a label, so the Name comes from setAccessibleName, while the
// objectName stays reachable through the interface's object() for anything that looks controls up
// by id.
TEST(KitAccessibilityTest, OwnerNameWinsAndObjectNameIdentifies) {
  TamselToggle toggle(false);
  toggle.setAccessibleName(QStringLiteral("All day"));
  toggle.setObjectName(QStringLiteral("event.allDay"));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&toggle);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("All day"));
  EXPECT_EQ(face->object()->objectName(), QStringLiteral("event.allDay"));
}

// The reader's press action must call the click callback exactly once, and a disabled button must
// refuse the press.
TEST(KitAccessibilityTest, PressActionClicksOnlyEnabledButtons) {
  int clicks = 0;
  TamselButton button(QStringLiteral("Save"), TamselButtonVariant::primary, TamselSize::regular, false,
                      [&clicks] { ++clicks; });
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&button)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 1);
  button.setEnabled(false);
  // accessiblePress is the button's own entry point for a reader press. It returns false when it
  // does nothing, and the callback count stays at 1.
  EXPECT_FALSE(button.accessiblePress());
  EXPECT_EQ(clicks, 1);
}

// The interface reads the toggle's live state: the same pointer reports checked after toggleAction
// with no fresh query.
TEST(KitAccessibilityTest, ToggleReportsItsCheckedState) {
  TamselToggle toggle(false);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&toggle);
  EXPECT_TRUE(face->state().checkable);
  EXPECT_FALSE(face->state().checked);
  face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(face->state().checked);
}

TEST(KitAccessibilityTest, SegmentsAreTabsThatCanBeChosen) {
  std::vector<int> changes;
  TamselSegmentedControl control({QStringLiteral("Expense"), QStringLiteral("Income")}, 0,
                                 [&changes](int index) { changes.push_back(index); });
  // Settling gives the control its 200×32 size; without it the segments' rects would have no real
  // size.
  testing::settle(control, QSize(200, 32));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
  ASSERT_EQ(face->childCount(), 2);
  QAccessibleInterface* income = face->child(1);
  ASSERT_NE(income, nullptr);
  EXPECT_EQ(income->role(), QAccessible::PageTab);
  EXPECT_EQ(income->text(QAccessible::Name), QStringLiteral("Income"));
  EXPECT_EQ(income->parent(), face);
  EXPECT_EQ(face->indexOfChild(income), 1);
  // With two segments the 200-pixel width splits evenly, so each tab child's rect is 100×32.
  EXPECT_EQ(income->rect().size(), QSize(100, 32));
  EXPECT_TRUE(face->child(0)->state().selected);
  EXPECT_FALSE(income->state().selected);

  // Pressing a tab child selects that segment and calls the change callback once with its index.
  income->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(control.selection(), 1);
  EXPECT_TRUE(income->state().selected);
  EXPECT_EQ(changes, std::vector<int>{1});
  // Once the control is disabled, pressing a segment leaves the selection at 1.
  control.setEnabled(false);
  face->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(control.selection(), 1);
}

// Constructing a banner says nothing. Each show speaks its text, so show, hide, show yields the
// text twice.
TEST(KitAccessibilityTest, BannerIsSpokenEachTimeItIsShown) {
  QWidget page;
  testing::settle(page, QSize(300, 100));
  testing::ListeningReader reader;
  auto* banner = new TamselBanner(TamselBanner::Status::danger, QStringLiteral("Couldn't save."), &page);
  EXPECT_TRUE(reader.spoken().empty());
  banner->show();
  banner->hide();
  banner->show();
  EXPECT_EQ(reader.spoken(), (std::vector<QString>{"Couldn't save.", "Couldn't save."}));
}

// An announced label is what a reader speaks of an error or a result: it has the role a reader
// speaks as it appears, wherever the keyboard is, from its creation on (empty too: a reader may keep
// the role it read first), and is heard when it appears and at each new text while shown; a plain
// label is never spoken unasked.
TEST(KitAccessibilityTest, AnnouncedLabelIsSpokenWhenItAppearsAndAtEachNewText) {
  QWidget page;
  testing::settle(page, QSize(300, 100));
  // Made with no text, the label already carries the Notification role, so a reader that caches
  // the first role it sees still treats it as announced.
  auto* label =
      TamselLabel::announced(QString(), TamselFont::system(13), Tamsel::danger(), Qt::AlignLeft, true, 320, &page);
  auto* plain = new TamselLabel(QStringLiteral("May 2026"), TamselFont::system(13), Tamsel::ink(), Qt::AlignLeft, false,
                                std::nullopt, &page);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->role(), QAccessible::Notification) << "before any text";
  // It is hidden before the reader starts, so its first appearance is the one under test.
  label->hide();
  testing::ListeningReader reader;

  label->setText(QStringLiteral("Invalid email or password."));
  EXPECT_TRUE(reader.spoken().empty()) << "hidden, it says nothing yet";
  label->show();
  // Showing it with this text and then setting the same text again yields a single spoken entry,
  // not two.
  label->setText(QStringLiteral("Invalid email or password."));
  // Emptying it speaks nothing; the next, different text is heard.
  label->setText(QString());
  label->setText(QStringLiteral("Email already in use."));
  // A plain label changing text, hiding and showing adds nothing to what is spoken.
  plain->setText(QStringLiteral("June 2026"));
  plain->hide();
  plain->show();
  EXPECT_EQ(reader.spoken(), (std::vector<QString>{"Invalid email or password.", "Email already in use."}));

  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
  EXPECT_EQ(face->role(), QAccessible::Notification);
  EXPECT_EQ(face->text(QAccessible::Name), "Email already in use.");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(plain)->role(), QAccessible::StaticText);
}

// A text spoken from a view is said once: a page covering the view and uncovering it again does not
// say it anew, and shown again it is plain text a reader may still read.
TEST(KitAccessibilityTest, ASpokenTextIsSaidOnceThoughItsViewIsCoveredAndShownAgain) {
  // TamselLabel::speak puts a child label named "spoken" into the view. Hiding and showing the
  // view must not replay it, and afterwards it reads as plain StaticText that keeps the text.
  QWidget page;
  testing::settle(page, QSize(300, 100));
  auto* view = new QWidget(&page);
  view->show();
  testing::ListeningReader reader;
  TamselLabel::speak(view, QStringLiteral("Your household has changed."));
  view->hide();
  view->show();
  EXPECT_EQ(reader.spoken(), (std::vector<QString>{"Your household has changed."}));
  // The test can reach the label only by its object name "spoken".
  auto* spoken = view->findChild<TamselLabel*>(QStringLiteral("spoken"));
  ASSERT_NE(spoken, nullptr);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(spoken);
  EXPECT_EQ(face->role(), QAccessible::StaticText);
  EXPECT_EQ(face->text(QAccessible::Name), "Your household has changed.");
}

// An announced label is never shown to a reader empty: its page appearing leaves it hidden (a reader
// reading it late would speak the text it gets a moment later twice), its first text shows it and is
// heard once, and emptied it hides again; an owner that hides it keeps it hidden.
TEST(KitAccessibilityTest, AnAnnouncedLabelIsNeverShownEmpty) {
  // The label is created before the page is settled, so the page appearing is what would otherwise
  // show it while still empty.
  QWidget page;
  auto* label = TamselLabel::announced(QString(), TamselFont::system(15), Tamsel::ink(), Qt::AlignLeft, false,
                                       std::nullopt, &page);
  testing::settle(page, QSize(300, 100));
  EXPECT_FALSE(label->isVisible());
  testing::ListeningReader reader;

  label->setText(QStringLiteral("December 2026"));
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(reader.spoken(), std::vector<QString>{"December 2026"});
  // Emptying the label hides it again.
  label->setText(QString());
  EXPECT_FALSE(label->isVisible());
  // Hidden by its owner, it stays hidden when new text arrives, and nothing more is spoken.
  label->hide();
  label->setText(QStringLiteral("November 2026"));
  EXPECT_FALSE(label->isVisible()) << "its owner hid it";
  EXPECT_EQ(reader.spoken(), std::vector<QString>{"December 2026"});
}

// A state change names only the states that changed: a reader speaks "checked" for a check, and
// nothing about a check for a button that was enabled.
TEST(KitAccessibilityTest, StateChangesNameWhatChanged) {
  QWidget page;
  auto* toggle = new TamselToggle(false, {}, QStringLiteral("All day"), &page);
  auto* box = new TamselCheckbox(false, QStringLiteral("Done"), {}, &page);
  // Starts enabled, so its only state change in the test is becoming disabled.
  auto* save = new NavBarTextButton(
      QStringLiteral("Save"), true, [] {}, &page);
  testing::settle(page, QSize(300, 100));
  testing::ListeningReader reader;

  QAccessible::queryAccessibleInterface(toggle)->actionInterface()->doAction(
      QAccessibleActionInterface::toggleAction());
  QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  save->setEnabled(false);

  // Keeps only StateChanged events and records each one as its object plus the changed flags it
  // names. A change naming both flags would read "checked disabled", so the expected list shows
  // that no event carried a flag that did not change.
  std::vector<std::pair<QObject*, std::string>> changes;
  for (const auto& heard : reader.all()) {
    if (heard.type != QAccessible::StateChanged) continue;
    std::string flags =
        std::string(heard.changed.checked ? "checked " : "") + (heard.changed.disabled ? "disabled" : "");
    changes.emplace_back(heard.object.data(), flags);
  }
  EXPECT_EQ(changes, (std::vector<std::pair<QObject*, std::string>>{
                         {toggle, "checked "}, {box, "checked "}, {save, "disabled"}}));
}

// The keyboard arriving on a segmented control says what is chosen: the control is named by its
// chosen segment, as a tab bar by its current tab, and once Qt has told of the control the chosen
// segment takes the reader's focus.
TEST(KitAccessibilityTest, TheKeyboardArrivingOnSegmentsHearsTheChoice) {
  // Three segments with the middle one, index 1, chosen. The window is made active so that
  // setFocus really moves the keyboard there.
  TamselSegmentedControl control({QStringLiteral("100 m"), QStringLiteral("250 m"), QStringLiteral("500 m")}, 1);
  testing::settle(control, QSize(300, 32));
  control.activateWindow();
  testing::ListeningReader reader;
  control.setFocus(Qt::TabFocusReason);
  // Focus comes through the window system, so the test waits for it instead of assuming it is
  // immediate.
  ASSERT_TRUE(QTest::qWaitFor([&] { return control.hasFocus(); }));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("250 m"));
  EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("100 m, 250 m, 500 m"));
  // The Focus event can arrive after hasFocus is already true, so the test waits until the reader
  // has heard something. It then expects the last event to be a Focus on child 1, the chosen
  // segment.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.all().empty(); }));
  EXPECT_EQ(reader.all().back().type, QAccessible::Focus);
  EXPECT_EQ(reader.all().back().child, 1);
  EXPECT_TRUE(face->child(1)->state().focused);

  // The same interface pointer reports the new Name right away: choosing index 2 makes it "500 m".
  control.setSelection(2);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("500 m")) << "the name follows the choice";
}

// The arrows choose a segment with the keyboard on the control: a reader is told that the chosen
// segment holds the keyboard now, as a tab bar's tab does, and hears it as a tab, not a check.
TEST(KitAccessibilityTest, AChosenSegmentTakesTheReadersFocus) {
  TamselSegmentedControl control({QStringLiteral("Outflow"), QStringLiteral("Inflow")}, 0);
  testing::settle(control, QSize(200, 32));
  control.activateWindow();
  control.setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return control.hasFocus(); }));
  // Flushes the events from the initial focus before the reader exists, so the single event
  // expected below comes from the key press alone.
  QCoreApplication::processEvents();
  testing::ListeningReader reader;

  // Right moves the choice from index 0 to 1, and exactly one event follows: a Focus on child 1,
  // with child 0 no longer focused.
  QTest::keyClick(&control, Qt::Key_Right);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
  ASSERT_EQ(reader.all().size(), 1U);
  EXPECT_EQ(reader.all()[0].type, QAccessible::Focus);
  EXPECT_EQ(reader.all()[0].child, 1);
  EXPECT_TRUE(face->child(1)->state().focused);
  EXPECT_FALSE(face->child(0)->state().focused);

  reader.forget();
  // Index 1 is the last segment, so Right changes nothing and no event follows.
  QTest::keyClick(&control, Qt::Key_Right);
  EXPECT_TRUE(reader.all().empty()) << "at the end nothing changes and nothing is said";
}

// A box whose value lives with its owner asks for the new value and shows what it is given.
TEST(KitAccessibilityTest, ABoxLeftToItsOwnerShowsOnlyWhatItIsGiven) {
  // Once the box leaves its value to its owner, a press only passes the proposed value to the
  // callback. isOn stays false and no event is sent, so a second press proposes true again.
  std::vector<bool> asked;
  TamselCheckbox box(false, std::nullopt, [&asked](bool on) { asked.push_back(on); });
  box.leaveValueToOwner();
  testing::ListeningReader reader;
  ASSERT_TRUE(box.accessiblePress());
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_FALSE(box.isOn()) << "the owner has not said so yet";
  EXPECT_TRUE(reader.all().empty()) << "nothing changed that a reader could be told";
  ASSERT_TRUE(box.accessiblePress());
  EXPECT_EQ(asked, (std::vector<bool>{true, true}));
}

// Bar descriptions print whole amounts with no decimals ($1200, $0) and fractional ones with two
// (950.5 becomes $950.50). Donut slices give value and share of the total: 300 of 500 is 60%, 200
// of 500 is 40%. A donut with no slices has an empty description.
TEST(KitAccessibilityTest, ChartsDescribeTheirValuesInWords) {
  TamselBarChart bars({{QStringLiteral("Jan"), 1200, 950.5}, {QStringLiteral("Feb"), 0, 80}}, QStringLiteral("Income"),
                      QStringLiteral("Spending"), Tamsel::good(), Tamsel::danger(), false);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&bars)->text(QAccessible::Description),
            QStringLiteral("Jan: Income $1200, Spending $950.50. Feb: Income $0, Spending $80."));

  TamselDonutChart donut({{QStringLiteral("Food"), 300, Tamsel::good()}, {QStringLiteral("Rent"), 200, Tamsel::info()}},
                         160, 0.6);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&donut);
  EXPECT_EQ(face->role(), QAccessible::Chart);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Food, Rent"));
  EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("Food: 300 (60%). Rent: 200 (40%)."));
  EXPECT_EQ(TamselDonutChart({}, 160, 0.6).description(), QString());
}

}  // namespace
}  // namespace pelmora
