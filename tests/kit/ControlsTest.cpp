/*
 * Drives the kit's choice controls and its press helper with real mouse and key events. A
 * parameterised suite checks TamselSegmentedControl::segmentIndex on its own, mapping an x
 * position to a segment for edge, out-of-range and degenerate inputs. The other tests build each
 * control with a callback that records every value it reports, then compare that record with the
 * control's own state. Widgets are settled at a size before clicks or pixel probes, so the
 * coordinates used below fall where the tests expect.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPress.h"
#include "desktop/kit/TamselRadio.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselToggle.h"
#include "tests/kit/KitTestSupport.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace pelmora {
namespace {

// One row of the segment table: a name for the generated test, the x to map, the control's width,
// its segment count and the expected index.
struct SegmentCase {
  const char* name;
  qreal x;
  qreal width;
  int count;
  int index;
};

// Makes gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const SegmentCase& c, std::ostream* out) { *out << c.name; }

class SegmentIndexTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentIndexTest, MapsXToASegment) {
  const SegmentCase& c = GetParam();
  EXPECT_EQ(TamselSegmentedControl::segmentIndex(c.x, c.width, c.count), c.index);
}

// Worked example: a width of 300 over 3 segments gives 100 pixels each, so x 99 is segment 0 and x
// 100 is segment 1. An x left of the control gives 0 and one right of it gives 2. Zero width and
// NaN give 0, and a count of 0 gives -1. The lambda names each generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Kit, SegmentIndexTest,
    ::testing::Values(SegmentCase{"justBeforeTheSecond", 99, 300, 3, 0},
                      SegmentCase{"startOfTheSecond", 100, 300, 3, 1}, SegmentCase{"lastPixel", 299, 300, 3, 2},
                      SegmentCase{"halfPixelIn", 0.5, 300, 3, 0}, SegmentCase{"leftOfTheControl", -40, 300, 3, 0},
                      SegmentCase{"rightOfTheControl", 450, 300, 3, 2}, SegmentCase{"oneSegment", 150, 300, 1, 0},
                      SegmentCase{"zeroWidth", 10, 0, 3, 0},
                      SegmentCase{"notANumber", std::numeric_limits<qreal>::quiet_NaN(), 300, 3, 0},
                      SegmentCase{"noSegments", 10, 300, 0, -1}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

class SegmentedClickTest : public ::testing::Test {
 protected:
  SegmentedClickTest() { testing::settle(control, QSize(300, 32)); }
  // Declared before control, so this vector already exists when the control is built with a
  // callback that pushes into it.
  std::vector<int> changes;
  TamselSegmentedControl control{{QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")},
                                 0,
                                 [this](int index) { changes.push_back(index); }};
};

// With 300 pixels over three labels, x 250 falls in the third segment, index 2.
TEST_F(SegmentedClickTest, SelectsOnMouseDownAndReportsOnce) {
  testing::press(&control, QPointF(250, 10));
  EXPECT_EQ(control.selection(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  // x 260 is still segment 2, which is already selected, so nothing new is reported.
  testing::press(&control, QPointF(260, 10));
  EXPECT_EQ(changes, std::vector<int>{2});
}

// An empty segment list must leave the selection at its starting value and still paint.
TEST(SegmentedControlTest, WithoutSegmentsIgnoresClicks) {
  int calls = 0;
  TamselSegmentedControl control({}, 0, [&calls](int) { ++calls; });
  testing::settle(control, QSize(200, 32));
  testing::press(&control, QPointF(50, 10));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(control.selection(), 0);
  EXPECT_FALSE(control.grab().isNull());
}

// Off, the knob's white is at x 13 and the track at x 33 is the line colour. On, the knob moves to
// x 31 and the track turns bluish, with blue more than 60 above red.
TEST(TamselToggleTest, ClickTurnsOnMovesTheKnobRightAndFillsTheTrack) {
  std::vector<bool> changes;
  TamselToggle toggle(false, [&changes](bool on) { changes.push_back(on); });
  EXPECT_EQ(toggle.sizeHint(), QSize(44, 26));
  const QImage off = testing::renderAt(toggle, QSize(44, 26));
  EXPECT_TRUE(testing::sameColor(off.pixelColor(13, 13), TamselShade::white()));
  EXPECT_TRUE(testing::sameColor(off.pixelColor(33, 13), Tamsel::line()));

  testing::press(&toggle, QPointF(10, 10));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(changes, std::vector<bool>{true});
  const QImage on = toggle.grab().toImage();
  EXPECT_TRUE(testing::sameColor(on.pixelColor(31, 13), TamselShade::white()));
  const QColor track = on.pixelColor(8, 13);
  EXPECT_GT(track.blue(), track.red() + 60);
}

// Without a label the box is 20 by 20; with one, the width is the label's text width plus 28,
// rounded up.
TEST(TamselCheckboxTest, SizeFollowsItsLabel) {
  EXPECT_EQ(TamselCheckbox(false).sizeHint(), QSize(20, 20));
  const qreal label = TamselLabel::textWidth(QStringLiteral("Done"), TamselChoiceMark::labelFont());
  EXPECT_EQ(TamselCheckbox(false, QStringLiteral("Done")).sizeHint(),
            QSize(static_cast<int>(std::ceil(label + 28)), 20));
}

TEST(TamselCheckboxTest, EachClickFlipsAndReports) {
  std::vector<bool> changes;
  TamselCheckbox box(false, QStringLiteral("Done"), [&changes](bool on) { changes.push_back(on); });
  testing::settle(box, box.sizeHint());
  testing::press(&box, QPointF(5, 5));
  testing::press(&box, QPointF(5, 5));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(box.isOn());
}

// The second press on a radio that is already on keeps it on and reports nothing.
TEST(TamselRadioTest, TurnsOnButNeverOff) {
  std::vector<bool> changes;
  TamselRadio radio(false, QStringLiteral("Weekly"), [&changes](bool on) { changes.push_back(on); });
  testing::settle(radio, radio.sizeHint());
  testing::press(&radio, QPointF(5, 5));
  testing::press(&radio, QPointF(5, 5));
  EXPECT_TRUE(radio.isOn());
  EXPECT_EQ(changes, std::vector<bool>{true});
}

// Right and middle presses and releases at (150, 10) on every control must neither call back nor
// change state.
TEST(ChoiceControlsTest, OnlyThePrimaryButtonActs) {
  int calls = 0;
  TamselSegmentedControl segments({QStringLiteral("A"), QStringLiteral("B")}, 0, [&calls](int) { ++calls; });
  TamselToggle toggle(false, [&calls](bool) { ++calls; });
  TamselCheckbox box(false, std::nullopt, [&calls](bool) { ++calls; });
  TamselRadio radio(false, std::nullopt, [&calls](bool) { ++calls; });
  for (QWidget* control : std::initializer_list<QWidget*>{&segments, &toggle, &box, &radio}) {
    testing::settle(*control, QSize(200, 32));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
      QTest::mousePress(control, button, {}, QPoint(150, 10));
      QTest::mouseRelease(control, button, {}, QPoint(150, 10));
    }
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(segments.selection(), 0);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(box.isOn());
  EXPECT_FALSE(radio.isOn());
}

}  // namespace
// Acting on the press: one tap on the down stroke of the primary button or the key, none on the
// release, none for a held key's repeats, none for keys the control does not take.
TEST(TamselPressTest, ActingOnThePressTapsOnceOnTheDownStroke) {
  QWidget control;
  control.setFocusPolicy(Qt::TabFocus);
  testing::settle(control, QSize(40, 20));
  int taps = 0;
  // The press helper is attached to the control with Space as its only key and set to act on the
  // down stroke.
  new TamselPress(
      &control, [&taps] { ++taps; }, TamselPress::Keys::spaceOnly, TamselPress::Acts::onPress);

  QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(taps, 1) << "the mouse acts when it goes down";
  QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(taps, 1) << "and not again on the release";

  QTest::keyPress(&control, Qt::Key_Space);
  EXPECT_EQ(taps, 2);
  // The final true marks this press as an auto-repeat, as a held key sends.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
  QCoreApplication::sendEvent(&control, &repeat);
  QTest::keyRelease(&control, Qt::Key_Space);
  EXPECT_EQ(taps, 2) << "a held key's repeats and its release are no new press";

  // Return is a full press and release, yet neither stroke counts as a tap.
  QTest::keyClick(&control, Qt::Key_Return);
  EXPECT_EQ(taps, 2) << "Return is not one of its keys";
}

}  // namespace pelmora
