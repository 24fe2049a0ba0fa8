/*
 * Checks keyboard handling across the kit: tab order, which keys activate which controls, held and
 * repeated keys, arrow movement in segmented controls and radio groups, and when the accent focus
 * ring shows. Key events are either sent straight to a widget with sendEvent, which skips focus
 * routing, or delivered through QTest to the focused widget when the test is about where focus
 * goes. Tests that move focus first settle the window and make it the active window, so that
 * setFocus takes effect. Activation cases are table-driven: each builds a control wired to a
 * counter and states how many activations one keystroke must cause.
 */
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselRadio.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselToggle.h"
#include "desktop/kit/Tamsel.h"
#include "tests/kit/KitTestSupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace pelmora {
namespace {

// Sends a press straight to the widget, not through focus. repeat marks the event as
// auto-repeated, as a held key produces.
void keyPress(QWidget* widget, Qt::Key key, bool repeat = false) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(widget, &event);
}

void keyRelease(QWidget* widget, Qt::Key key, bool repeat = false) {
  QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(widget, &event);
}

// One non-repeating press and then a release make the single keystroke each activation case
// counts.
void keyClick(QWidget* widget, Qt::Key key) {
  keyPress(widget, key);
  keyRelease(widget, key);
}

// Tab from the focused widget, as the window would deliver it.
QWidget* tab() {
  // QTest delivers Tab to whichever widget has focus, so one must already be focused. The widget
  // returned is where focus landed.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  return QApplication::focusWidget();
}

TEST(KeyboardTest, TabVisitsEveryEnabledControlOfAFormInReadingOrder) {
  QWidget form;
  auto* column = new QVBoxLayout(&form);
  auto* field = new TamselField(QStringLiteral("Item"), false);
  auto* toggle = new TamselToggle(false, {}, QStringLiteral("All day"));
  auto* check = new TamselCheckbox(false, QStringLiteral("Done"));
  auto* segments = new TamselSegmentedControl({QStringLiteral("Expense"), QStringLiteral("Income")}, 0);
  auto* radio = new TamselRadio(true, QStringLiteral("Weekly"));
  auto* disabled =
      new TamselButton(QStringLiteral("Delete"), TamselButtonVariant::destructive, TamselSize::regular, false);
  disabled->setEnabled(false);
  auto* plainRow = new TamselListRow(QStringLiteral("Not tappable"));
  auto* row = new TamselListRow(QStringLiteral("Milk"), std::nullopt, std::nullopt, [] {});
  auto* nav = new NavBarTextButton(QStringLiteral("Save"), true, [] {});
  auto* button = new TamselButton(QStringLiteral("Save"), TamselButtonVariant::primary, TamselSize::regular, false);
  // Widgets are added in this order, so reading order is the layout's top-to-bottom order.
  for (QWidget* widget :
       std::vector<QWidget*>{field, toggle, check, segments, radio, disabled, plainRow, row, nav, button}) {
    column->addWidget(widget);
  }
  testing::settle(form, QSize(400, 600));
  QApplication::setActiveWindow(&form);
  // Focus starts on the line edit inside the field, the inner widget that takes focus.
  field->field()->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), field->field());

  // The disabled button and the row without a callback are left out. The last Tab wraps back to
  // the field's line edit, so ten widgets give eight stops.
  const std::vector<QWidget*> expected{toggle, check, segments, radio, row, nav, button, field->field()};
  for (QWidget* next : expected) {
    EXPECT_EQ(tab(), next) << "expected " << next->metaObject()->className();
  }
}

// A control under test, made with a counter its activation raises.
struct ActivationCase {
  const char* name;
  // Builds the control with its callback raising the counter it is given. The counter must outlive
  // the control.
  std::function<QWidget*(int& activations)> make;
  Qt::Key key;
  int expected;
  // When true, the control is disabled before the key is sent.
  bool disabled = false;
};

// Lets gtest print a case by its name in messages.
void PrintTo(const ActivationCase& c, std::ostream* out) { *out << c.name; }

// Each maker captures the counter by reference, so every activation lands on the test's local
// variable.
QWidget* button(int& activations) {
  return new TamselButton(QStringLiteral("Save"), TamselButtonVariant::primary, TamselSize::regular, false,
                          [&activations] { ++activations; });
}

QWidget* navButton(int& activations) {
  return new NavBackButton(QStringLiteral("Back"), [&activations] { ++activations; });
}

QWidget* row(int& activations) {
  return new TamselListRow(QStringLiteral("Milk"), std::nullopt, std::nullopt, [&activations] { ++activations; });
}

QWidget* toggle(int& activations) {
  // Toggle, checkbox and radio callbacks receive the new state, which these makers ignore.
  return new TamselToggle(false, [&activations](bool) { ++activations; });
}

QWidget* checkbox(int& activations) {
  return new TamselCheckbox(false, QStringLiteral("Done"), [&activations](bool) { ++activations; });
}

QWidget* radio(int& activations) {
  return new TamselRadio(false, QStringLiteral("Weekly"), [&activations](bool) { ++activations; });
}

class KeyActivationTest : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(KeyActivationTest, OneKeyStrokeIsOneActivation) {
  const ActivationCase& c = GetParam();
  int activations = 0;
  // Declared after activations, so it is destroyed first, before the counter its callback refers
  // to.
  std::unique_ptr<QWidget> control(c.make(activations));
  control->setEnabled(!c.disabled);
  // Sized to its hint but never smaller than 120 by 30.
  testing::settle(*control, control->sizeHint().expandedTo(QSize(120, 30)));
  // Sent straight to the control, so no focus or active window is needed.
  keyClick(control.get(), c.key);
  EXPECT_EQ(activations, c.expected);
}

// Space activates every control once. Buttons, the back button and rows also answer Return, while
// Return on a toggle counts 0, and every disabled case counts 0.
INSTANTIATE_TEST_SUITE_P(Kit, KeyActivationTest,
                         ::testing::Values(ActivationCase{"buttonSpace", button, Qt::Key_Space, 1},
                                           ActivationCase{"buttonReturn", button, Qt::Key_Return, 1},
                                           ActivationCase{"buttonKeypadEnter", button, Qt::Key_Enter, 1},
                                           ActivationCase{"buttonDisabled", button, Qt::Key_Space, 0, true},
                                           ActivationCase{"navSpace", navButton, Qt::Key_Space, 1},
                                           ActivationCase{"navReturn", navButton, Qt::Key_Return, 1},
                                           ActivationCase{"navDisabled", navButton, Qt::Key_Return, 0, true},
                                           ActivationCase{"rowSpace", row, Qt::Key_Space, 1},
                                           ActivationCase{"rowReturn", row, Qt::Key_Return, 1},
                                           ActivationCase{"rowDisabled", row, Qt::Key_Return, 0, true},
                                           ActivationCase{"toggleSpace", toggle, Qt::Key_Space, 1},
                                           ActivationCase{"toggleReturnDoesNothing", toggle, Qt::Key_Return, 0},
                                           ActivationCase{"toggleDisabled", toggle, Qt::Key_Space, 0, true},
                                           ActivationCase{"checkboxSpace", checkbox, Qt::Key_Space, 1},
                                           ActivationCase{"checkboxDisabled", checkbox, Qt::Key_Space, 0, true},
                                           ActivationCase{"radioSpace", radio, Qt::Key_Space, 1},
                                           ActivationCase{"radioDisabled", radio, Qt::Key_Space, 0, true}),
                         [](const ::testing::TestParamInfo<ActivationCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(KeyboardTest, SpaceHeldPressesTheFaceUntilReleaseAndRepeatsAreNotClicks) {
  int clicks = 0;
  TamselButton save(QStringLiteral("Save"), TamselButtonVariant::primary, TamselSize::regular, false,
                    [&clicks] { ++clicks; });
  testing::settle(save, QSize(100, 40));
  // The first, non-repeating press sets the pressed face without clicking.
  keyPress(&save, Qt::Key_Space);
  EXPECT_TRUE(save.isPressed());
  // Three auto-repeated press and release pairs, as a held key sends, must not click.
  for (int i = 0; i < 3; ++i) {
    keyPress(&save, Qt::Key_Space, true);
    keyRelease(&save, Qt::Key_Space, true);
  }
  EXPECT_EQ(clicks, 0);
  // Only the final non-repeating release clicks, and it clicks once.
  keyRelease(&save, Qt::Key_Space);
  EXPECT_FALSE(save.isPressed());
  EXPECT_EQ(clicks, 1);
}

TEST(KeyboardTest, ButtonDisabledOrLeftWhileSpaceIsHeldDoesNotClick) {
  int clicks = 0;
  QWidget form;
  auto* column = new QVBoxLayout(&form);
  auto* save = new TamselButton(QStringLiteral("Save"), TamselButtonVariant::primary, TamselSize::regular, false,
                                [&clicks] { ++clicks; });
  auto* other = new TamselToggle(false);
  column->addWidget(save);
  column->addWidget(other);
  testing::settle(form, QSize(200, 120));
  QApplication::setActiveWindow(&form);
  save->setFocus(Qt::TabFocusReason);

  // Focus moves away while Space is held, so the release that follows must leave the button
  // unpressed.
  keyPress(save, Qt::Key_Space);
  other->setFocus(Qt::TabFocusReason);
  keyRelease(save, Qt::Key_Space);
  EXPECT_FALSE(save->isPressed());

  keyPress(save, Qt::Key_Space);
  // Disabling and re-enabling the button while Space is held must drop the press. clicks stays 0
  // across both halves of the test.
  save->setEnabled(false);
  save->setEnabled(true);
  keyRelease(save, Qt::Key_Space);
  EXPECT_EQ(clicks, 0);
}

TEST(KeyboardTest, ArrowsMoveTheSegmentedSelectionAndStopAtTheEnds) {
  std::vector<int> changes;
  TamselSegmentedControl control({QStringLiteral("100 m"), QStringLiteral("250 m"), QStringLiteral("500 m")}, 0,
                                 [&changes](int index) { changes.push_back(index); });
  testing::settle(control, QSize(300, 32));
  // From index 0: Right gives 1, Right gives 2, Right stays at the end, Left gives 1, Up gives 0,
  // and Up stays. Only real moves report, which gives 1, 2, 1, 0.
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up}) {
    keyClick(&control, key);
  }
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 1, 0}));
  EXPECT_EQ(control.selection(), 0);
  // Space does not change a segmented control's selection.
  keyClick(&control, Qt::Key_Space);
  EXPECT_EQ(changes.size(), 4u);
}

TEST(KeyboardTest, ArrowsMoveThroughARadioGroupSkippingDisabledOnes) {
  QWidget group;
  auto* column = new QVBoxLayout(&group);
  std::vector<int> chosen;
  std::vector<TamselRadio*> radios;
  for (int i = 0; i < 4; ++i) {
    // Each callback records its own index, captured by value. Option 0 starts on.
    auto* radio =
        new TamselRadio(i == 0, QStringLiteral("Option %1").arg(i), [&chosen, i](bool) { chosen.push_back(i); });
    radios.push_back(radio);
    column->addWidget(radio);
  }
  // Option 1 is disabled, so Down from option 0 has to skip it.
  radios[1]->setEnabled(false);
  testing::settle(group, QSize(200, 160));
  QApplication::setActiveWindow(&group);
  radios[0]->setFocus(Qt::TabFocusReason);

  // Down lands on option 2. Each later key is sent to the radio that has focus at that point.
  keyClick(radios[0], Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), radios[2]);
  keyClick(radios[2], Qt::Key_Right);
  keyClick(radios[3], Qt::Key_Down);
  keyClick(radios[3], Qt::Key_Up);
  // The callback ran for option 2 and then option 3 only. After Up, focus and the on state are
  // both back on option 2.
  EXPECT_EQ(chosen, (std::vector<int>{2, 3}));
  EXPECT_EQ(QApplication::focusWidget(), radios[2]);
  EXPECT_TRUE(radios[2]->isOn());
}

// A key that moves the keyboard (an arrow between radios, a row's parts) moves it as Tab does:
// the window's rings show until the next mouse press, and a field reached so has its text chosen.
TEST(KeyboardTest, AKeyThatMovesTheKeyboardShowsTheRingsUntilAClick) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* first = new TamselRadio(true, QStringLiteral("First"), [](bool) {});
  auto* second = new TamselRadio(false, QStringLiteral("Second"), [](bool) {});
  auto* field = new QLineEdit(QStringLiteral("Milk"));
  column->addWidget(first);
  column->addWidget(second);
  column->addWidget(field);
  testing::settle(window, QSize(200, 160));
  QApplication::setActiveWindow(&window);
  first->setFocus(Qt::OtherFocusReason);
  // Clears the flag Qt sets when focus moves by keyboard, so the window starts as if its focus had
  // come from elsewhere.
  window.setAttribute(Qt::WA_KeyboardFocusChange, false);

  keyClick(first, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), second);
  EXPECT_TRUE(TamselFocus::showsRing(*second));

  // A mouse click on the field hides the rings for the whole window.
  QTest::mouseClick(field, Qt::LeftButton);
  EXPECT_FALSE(TamselFocus::ringsShowIn(window));
  // The selection is cleared first, so the check below shows that moveByKey selected the text.
  field->deselect();
  second->setFocus(Qt::OtherFocusReason);
  TamselFocus::moveByKey(field);
  EXPECT_EQ(QApplication::focusWidget(), field);
  EXPECT_TRUE(TamselFocus::ringsShowIn(window));
  EXPECT_EQ(field->selectedText(), QStringLiteral("Milk"));
  // A null target leaves focus where it was.
  TamselFocus::moveByKey(nullptr);
  EXPECT_EQ(QApplication::focusWidget(), field);
}

// The ring's band, 1 px inside the edge of what it surrounds, in the accent colour.
bool ringAt(const QImage& image, QPoint at) { return testing::sameColor(image.pixelColor(at), Tamsel::accent(), 40); }

TEST(KeyboardTest, FocusedControlsWearTheAccentRingAndOthersDoNot) {
  QWidget form;
  auto* column = new QVBoxLayout(&form);
  column->setContentsMargins(10, 10, 10, 10);
  auto* field = new TamselField(QStringLiteral("Item"), true);
  auto* save = new TamselButton(QStringLiteral("Save"), TamselButtonVariant::secondary, TamselSize::regular, true);
  column->addWidget(field);
  column->addWidget(save);
  testing::settle(form, QSize(300, 140));
  QApplication::setActiveWindow(&form);

  // Even with focus given by the mouse, a focused field is expected to show the ring.
  field->field()->setFocus(Qt::MouseFocusReason);
  QImage image = field->grab().toImage();
  // The form is 300 wide with 10 px margins, so the field spans about 280 px and x 150 is near its
  // middle. y 2 lies inside the border row at y 0, which must keep the badge colour within 6.
  EXPECT_TRUE(ringAt(image, QPoint(150, 2)));
  EXPECT_TRUE(testing::sameColor(image.pixelColor(150, 0), Tamsel::badge(), 6)) << "the border keeps its colour";
  EXPECT_FALSE(ringAt(save->grab().toImage(), QPoint(150, 2)));

  // Tab moves focus to the button, so the ring leaves the field and shows on the button at y 1.
  QTest::keyClick(field->field(), Qt::Key_Tab);
  ASSERT_TRUE(save->hasFocus());
  EXPECT_FALSE(ringAt(field->grab().toImage(), QPoint(150, 2)));
  EXPECT_TRUE(ringAt(save->grab().toImage(), QPoint(150, 1)));
}

TEST(KeyboardTest, RingShowsAfterTabNotForTheWindowsFirstFocusNorAfterAClick) {
  QWidget form;
  auto* column = new QVBoxLayout(&form);
  auto* first = new TamselButton(QStringLiteral("First"), TamselButtonVariant::secondary, TamselSize::regular, true);
  auto* second = new TamselToggle(false);
  auto* field = new TamselField(QStringLiteral("Note"), false);
  column->addWidget(first);
  column->addWidget(second);
  column->addWidget(field);
  testing::settle(form, QSize(200, 160));
  QApplication::setActiveWindow(&form);
  // ActiveWindowFocusReason stands for the window's first focus, which shows no ring.
  first->setFocus(Qt::ActiveWindowFocusReason);
  ASSERT_TRUE(first->hasFocus());
  EXPECT_FALSE(TamselFocus::showsRing(*first));

  // Tab is a keyboard move, so the control it reaches shows the ring.
  QTest::keyClick(first, Qt::Key_Tab);
  ASSERT_TRUE(second->hasFocus());
  EXPECT_TRUE(TamselFocus::showsRing(*second));

  // The click on the field's line edit is the last focus change before first is focused again in
  // code.
  QTest::mouseClick(field->field(), Qt::LeftButton);
  ASSERT_TRUE(field->field()->hasFocus());
  first->setFocus(Qt::OtherFocusReason);
  EXPECT_FALSE(TamselFocus::showsRing(*first)) << "the last focus change came from the mouse";
}

}  // namespace
}  // namespace pelmora
