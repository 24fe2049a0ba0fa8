#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/kit/TamselScroll.h"
#include "tests/kit/KitTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace pelmora {
namespace {

// A control in a view, and the way the view lets it go.
struct Placed {
  QWidget* control;
  std::function<void()> letGo;
};

struct LetGoCase {
  const char* name;
  std::function<Placed(QWidget& window)> place;
  // Released for good, not only set aside for its owner to place again.
  bool goes;
};

void PrintTo(const LetGoCase& c, std::ostream* out) { *out << c.name; }

class ReleasePathTest : public ::testing::TestWithParam<LetGoCase> {};

// However a view lets go of a control that may have the keyboard, the control leaves its place at
// once, hidden, yet stays a moment in its window's tree: a screen reader that asks the control it
// spoke last for its parent still gets an answer. A released one goes a moment later.
TEST_P(ReleasePathTest, AControlLetGoLeavesItsPlaceButNotItsWindowAtOnce) {
  const LetGoCase& c = GetParam();
  QWidget window;
  testing::settle(window, QSize(300, 200));
  Placed placed = c.place(window);
  QApplication::processEvents();
  QPointer<QWidget> control = placed.control;
  ASSERT_TRUE(control->isVisible());
  ASSERT_TRUE(isInUse(control, &window));

  placed.letGo();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(control, nullptr) << "gone at the next turn";
  EXPECT_FALSE(control->isVisible());
  EXPECT_EQ(control->window(), &window);
  EXPECT_FALSE(isInUse(control, &window));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control.data());
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->parent(), nullptr);
  EXPECT_GE(face->parent()->indexOfChild(face), 0) << "still in the window's tree";
  EXPECT_TRUE(findInUse<QLineEdit>(&window).empty());

  if (c.goes) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return control == nullptr; }, 10000)) << "and goes a moment later";
  }
}

// A field in a view of the window, the view let go by `letGo`.
Placed fieldInView(QWidget& window, void (*letGo)(QWidget*)) {
  auto* view = new QWidget(&window);
  view->setGeometry(0, 0, 300, 200);
  auto* field = new QLineEdit(view);
  field->setGeometry(0, 0, 200, 30);
  view->show();
  return Placed{field, [view, letGo] { letGo(view); }};
}

// Rows of one type in a list given a source of another type.
Placed listRow(QWidget& window) {
  auto* list = new TamselList(
      TamselList::rows<QLineEdit>(
          2, [](int) { return 30; }, [] { return new QLineEdit; }, [](QLineEdit& /*row*/, int /*index*/) {}),
      &window);
  list->setGeometry(0, 0, 300, 200);
  list->show();
  QApplication::processEvents();
  return Placed{list->rowWidget(0), [list] {
                  list->setSource(TamselList::rows<QLabel>(
                      1, [](int) { return 30; }, [] { return new QLabel; }, [](QLabel& /*row*/, int /*index*/) {}));
                }};
}

// A row of a column that shows other rows.
Placed scrollRow(QWidget& window) {
  auto* scroll = new TamselScroll(0, 0, &window);
  scroll->setGeometry(0, 0, 300, 200);
  auto* field = new QLineEdit;
  scroll->setRows({field});
  scroll->show();
  return Placed{field, [scroll] { scroll->setRows({}); }};
}

INSTANTIATE_TEST_SUITE_P(
    Kit, ReleasePathTest,
    ::testing::Values(LetGoCase{"released", [](QWidget& w) { return fieldInView(w, &releaseLater); }, true},
                      LetGoCase{"setAside", [](QWidget& w) { return fieldInView(w, &removeFromSuperview); }, false},
                      LetGoCase{"listRowsOfAnOldSource", &listRow, true},
                      LetGoCase{"scrollRowTakenOut", &scrollRow, true}),
    [](const ::testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });

TEST(ReleasePathTest, AViewSetAsideIsInUseAgainOncePlaced) {
  QWidget window;
  auto* view = new QWidget(&window);
  testing::settle(window, QSize(300, 200));
  removeFromSuperview(view);
  EXPECT_FALSE(isInUse(view, &window));
  view->setParent(&window);
  view->show();
  EXPECT_TRUE(isInUse(view, &window));
  EXPECT_TRUE(view->isVisible());
}

}  // namespace
}  // namespace pelmora
