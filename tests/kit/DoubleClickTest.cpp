// A double click is two presses: every kit control that acts on a press or a click counts the
// second press of a double click too, as the mouse sends it (a press, a release, then a double-click
// press and its release). The second press belongs to the control that took the first: not to one
// that came under the pointer in between, nor to a list row's control now showing another entry.

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCheckbox.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselToggle.h"
#include "tests/kit/DoubleClickSupport.h"
#include "tests/kit/KitTestSupport.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace pelmora {
namespace {

struct ControlCase {
  const char* name;
  // Makes the control; `acts` is called once for each press it acts on.
  std::function<QWidget*(std::function<void()> acts)> make;
};

// Every kind of kit control that acts on a press or a click.
const ControlCase kControls[] = {
    ControlCase{"button",
                [](std::function<void()> acts) {
                  return new TamselButton(QStringLiteral("Delete"), TamselButtonVariant::primary, TamselSize::regular,
                                          false, std::move(acts));
                }},
    ControlCase{
        "barButton",
        [](std::function<void()> acts) { return new NavBarIconButton(QStringLiteral("plus"), std::move(acts)); }},
    ControlCase{
        "toggle",
        [](std::function<void()> acts) { return new TamselToggle(false, [acts = std::move(acts)](bool) { acts(); }); }},
    ControlCase{"checkbox",
                [](std::function<void()> acts) {
                  return new TamselCheckbox(false, QStringLiteral("Milk"), [acts = std::move(acts)](bool) { acts(); });
                }},
    ControlCase{"listRow", [](std::function<void()> acts) {
                  return new TamselListRow(QStringLiteral("Rent"), std::nullopt, std::nullopt, std::move(acts));
                }}};

// A control that counts into `count`.
QWidget* counting(const ControlCase& control, int& count) {
  return control.make([&count] { ++count; });
}

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class DoubleClickTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(DoubleClickTest, EveryPressOfADoubleClickCounts) {
  int count = 0;
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  QWidget* control = counting(GetParam(), count);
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
  QWidget* first = counting(c.control, firstCount);
  QWidget* next = counting(c.control, otherCount);
  column->addWidget(first);
  column->addWidget(next);
  column->addStretch();
  testing::settle(window, QSize(240, 240));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const QPoint at = first->mapTo(&window, first->rect().center());

  testing::doubleClickAcross(window.windowHandle(), at, [&] {
    ASSERT_EQ(firstCount, 1) << "the first click";
    if (c.change == Change::slidesUp) {
      first->hide();
    } else {
      delete first;
      next = counting(c.control, otherCount);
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

// A list row holding one control, which acts on the entry the row shows when it acts.
class ControlRow final : public QWidget {
 public:
  ControlRow(const ControlCase& control, std::vector<int>& acted) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 0, 8, 0);
    control_ = control.make([this, &acted] { acted.push_back(entry); });
    line->addWidget(control_);
    line->addStretch();
  }

  QWidget* control() const { return control_; }
  int entry = -1;

 private:
  QWidget* control_;
};

// What the list shows between the two presses: the entry the first press acted on is gone (the
// next one is bound to the row under the pointer), or the same entries again (a render after the
// first press checked a box, say).
enum class Between { entryGone, sameEntries };

void PrintTo(Between between, std::ostream* out) {
  *out << (between == Between::entryGone ? "entryGone" : "sameEntries");
}

class RecycledRowTest : public ::testing::TestWithParam<std::tuple<ControlCase, Between>> {
 protected:
  // The entries as rows of controls, each row known by its entry.
  TamselList::Source entries(std::vector<int> shown) {
    auto held = std::make_shared<const std::vector<int>>(std::move(shown));
    const ControlCase& control = std::get<0>(GetParam());
    TamselList::Source source = TamselList::rows<ControlRow>(
        static_cast<int>(held->size()), [](int) { return 48; },
        [this, &control] { return new ControlRow(control, acted); },
        [held](ControlRow& row, int index) { row.entry = (*held)[static_cast<std::size_t>(index)]; });
    source.entry = [held](int index) { return QString::number((*held)[static_cast<std::size_t>(index)]); };
    return source;
  }

  std::vector<int> acted;
};

// The list's row widgets are recycled: a row whose entry went shows the next entry with the same
// controls in the same place. What the second press does there depends on the entry, not on the
// widget.
TEST_P(RecycledRowTest, TheSecondPressActsOnlyOnTheEntryTheFirstActedOn) {
  const Between between = std::get<1>(GetParam());
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* list = new TamselList(entries({10, 11, 12}));
  column->addWidget(list);
  column->addStretch();
  testing::settle(window, QSize(320, 240));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* row = static_cast<ControlRow*>(list->rowWidget(0));
  ASSERT_NE(row, nullptr);
  const QPoint at = row->control()->mapTo(&window, row->control()->rect().center());
  testing::MouseEventsOf sent(row->control());

  testing::doubleClickAcross(window.windowHandle(), at, [&] {
    ASSERT_EQ(acted, std::vector<int>{10}) << "the first click";
    list->setSource(between == Between::entryGone ? entries({11, 12}) : entries({10, 11, 12}));
    QApplication::processEvents();
    ASSERT_EQ(list->rowWidget(0), row) << "the row under the pointer is the same widget";
  });
  EXPECT_EQ(sent.types, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                   QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}))
      << "the mouse's order";
  if (between == Between::sameEntries) {
    EXPECT_EQ(acted, (std::vector<int>{10, 10})) << "both presses on the same entry count";
    return;
  }
  EXPECT_EQ(acted, std::vector<int>{10}) << "the entry that came under the pointer took the second press";
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(acted, (std::vector<int>{10, 11})) << "a click of its own counts";
}

INSTANTIATE_TEST_SUITE_P(Kit, RecycledRowTest,
                         ::testing::Combine(::testing::ValuesIn(kControls),
                                            ::testing::Values(Between::entryGone, Between::sameEntries)),
                         [](const ::testing::TestParamInfo<std::tuple<ControlCase, Between>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Between::entryGone ? "_entryGone" : "_sameEntries");
                         });

INSTANTIATE_TEST_SUITE_P(Kit, DoubleClickTest, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<ControlCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pelmora
