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
