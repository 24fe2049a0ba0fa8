// A double click is two presses: every kit control that acts on a press or a click counts the
// second press of a double click too, as the mouse sends it (a press, a release, then a double-click
// press and its release).

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselToggle.h"
#include "tests/kit/KitTestSupport.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace pelmora {
namespace {

struct ControlCase {
  const char* name;
  // Makes the control; `count` goes up by one for each press it acts on.
  std::function<QWidget*(int& count)> make;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class DoubleClickTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(DoubleClickTest, EveryPressOfADoubleClickCounts) {
  int count = 0;
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  QWidget* control = GetParam().make(count);
  column->addWidget(control);
  testing::settle(window, QSize(240, 120));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const QPoint centre = control->mapTo(&window, control->rect().center());

  QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(count, 2) << "a double click";
  QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(count, 4) << "a second double click";
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(count, 5) << "a single click after them";
}

// A double click whose first click changes what stands under the pointer, as a row's Delete does
// (the row below slides up) or a "+" does (a form's Save comes where it was): the mouse's two
// presses as near in time as a user's, the program's work done between them.
void doubleClickAcross(QWindow* window, QPoint at, const std::function<void()>& between) {
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
  // The test's mouse puts a pause after every release so that clicks stay apart; not this one.
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  between();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// How the first click changes the place: the control goes and the next one slides up under the
// pointer, or a new control is put in its place.
enum class Change { slidesUp, replaced };

struct MatrixCase {
  ControlCase control;
  Change change;
};

void PrintTo(const MatrixCase& c, std::ostream* out) {
  *out << c.control.name << (c.change == Change::slidesUp ? "_slidesUp" : "_replaced");
}

class PressBelongsToItsControl : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(PressBelongsToItsControl, AControlThatCameUnderThePointerTakesNothingFromTheSecondPress) {
  const MatrixCase& c = GetParam();
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  int firstCount = 0;
  int otherCount = 0;
  QWidget* first = c.control.make(firstCount);
  QWidget* next = c.control.make(otherCount);
  column->addWidget(first);
  column->addWidget(next);
  column->addStretch();
  testing::settle(window, QSize(240, 240));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const QPoint at = first->mapTo(&window, first->rect().center());

  doubleClickAcross(window.windowHandle(), at, [&] {
    ASSERT_EQ(firstCount, 1) << "the first click";
    if (c.change == Change::slidesUp) {
      first->hide();
    } else {
      delete first;
      next = c.control.make(otherCount);
      column->insertWidget(0, next);
    }
    QApplication::processEvents();
    ASSERT_EQ(window.childAt(at) == next || next->isAncestorOf(window.childAt(at)), true)
        << "another control is under the pointer now";
  });
  EXPECT_EQ(otherCount, 0) << "the control under the pointer took the first press's double click";
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(otherCount, 1) << "a click of its own counts";
}

const ControlCase kControls[] = {
    ControlCase{"button",
                [](int& count) {
                  return new TamselButton(QStringLiteral("Delete"), TamselButtonVariant::primary, TamselSize::regular,
                                          false, [&count] { ++count; });
                }},
    ControlCase{"barButton",
                [](int& count) { return new NavBarIconButton(QStringLiteral("plus"), [&count] { ++count; }); }},
    ControlCase{"toggle", [](int& count) { return new TamselToggle(false, [&count](bool) { ++count; }); }},
    ControlCase{
        "checkbox",
        [](int& count) { return new TamselCheckbox(false, QStringLiteral("Milk"), [&count](bool) { ++count; }); }},
    ControlCase{"listRow", [](int& count) {
                  return new TamselListRow(QStringLiteral("Rent"), std::nullopt, std::nullopt, [&count] { ++count; });
                }}};

INSTANTIATE_TEST_SUITE_P(
    Kit, PressBelongsToItsControl,
    ::testing::Values(MatrixCase{kControls[0], Change::slidesUp}, MatrixCase{kControls[0], Change::replaced},
                      MatrixCase{kControls[1], Change::slidesUp}, MatrixCase{kControls[1], Change::replaced},
                      MatrixCase{kControls[2], Change::slidesUp}, MatrixCase{kControls[2], Change::replaced},
                      MatrixCase{kControls[3], Change::slidesUp}, MatrixCase{kControls[3], Change::replaced},
                      MatrixCase{kControls[4], Change::slidesUp}, MatrixCase{kControls[4], Change::replaced}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) {
      return std::string(info.param.control.name) + (info.param.change == Change::slidesUp ? "_slidesUp" : "_replaced");
    });

INSTANTIATE_TEST_SUITE_P(
    Kit, DoubleClickTest,
    ::testing::Values(
        ControlCase{"button",
                    [](int& count) {
                      return new TamselButton(QStringLiteral("Add"), TamselButtonVariant::primary, TamselSize::regular,
                                              false, [&count] { ++count; });
                    }},
        ControlCase{"barButton",
                    [](int& count) { return new NavBarIconButton(QStringLiteral("plus"), [&count] { ++count; }); }},
        ControlCase{"toggle", [](int& count) { return new TamselToggle(false, [&count](bool) { ++count; }); }},
        ControlCase{
            "checkbox",
            [](int& count) { return new TamselCheckbox(false, QStringLiteral("Milk"), [&count](bool) { ++count; }); }},
        ControlCase{"listRow",
                    [](int& count) {
                      return new TamselListRow(QStringLiteral("Rent"), std::nullopt, std::nullopt,
                                               [&count] { ++count; });
                    }}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
