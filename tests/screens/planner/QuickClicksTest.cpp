// Quick clicks in the signed-in window, as the mouse sends them: the second press of a double
// click is a press of its own on the keypad and on the month arrows, while a form still sends one
// save for a double click on Save.

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/screens/budget/BudgetScreen.h"
#include "tests/screens/ScreenTree.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"

#include <QDate>
#include <QLocale>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace pelmora::testing {
namespace {

class QuickClicksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.launch();
    ASSERT_TRUE(tree.signInToHome());
  }

  // A double click at the control's centre, sent to the window.
  void doubleClick(QWidget* control) const {
    ASSERT_NE(control, nullptr);
    QWidget* window = tree.window.widget();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       control->mapTo(window, control->rect().center()));
    pumpEvents();
  }

  // A double click whose second press comes once `arrived` holds, as at a normal pace against a
  // nearby service the first press's answer is in before the second press. In event time the two
  // presses are a moment apart, so the window makes the second one a double click. False when
  // `arrived` never held.
  bool doubleClickAfter(QWidget* control, const std::function<bool()>& arrived) const {
    QWidget* window = tree.window.widget();
    QWindow* handle = window->windowHandle();
    const QPointF at = control->mapTo(window, control->rect().center());
    const QPointF global = handle->mapToGlobal(at);
    int& time = QTest::lastMouseTimestamp;
    auto click = [&] {
      qt_handleMouseEvent(handle, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                          time);
      qt_handleMouseEvent(handle, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                          time);
    };
    time += QTest::mouseDoubleClickInterval;
    click();
    const bool answered = pumpEventsUntil(arrived);
    time += 1;
    click();
    time += QTest::mouseDoubleClickInterval;
    pumpEvents();
    return answered;
  }

  ScreenTree tree;
};

// Counts the double clicks a widget is sent.
class DoubleClickCount final : public QObject {
 public:
  explicit DoubleClickCount(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) ++count;
    return false;
  }
};

TEST_F(QuickClicksTest, EachPressOfADoubleClickOnTheKeypadIsADigit) {
  tree.window.key(Qt::Key_4, Qt::ControlModifier);
  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(tree.pageTitle(), "New transaction");
  doubleClick(tree.window.findVisible("key.5"));
  doubleClick(tree.window.findVisible("key.0"));
  auto* amount = tree.window.findVisible<TamselLabel>("amount");
  ASSERT_NE(amount, nullptr);
  EXPECT_TRUE(pumpEventsUntil([&] { return amount->text() == QString::fromUtf8("\u2212$55.00"); }))
      << amount->text().toStdString();
}

TEST_F(QuickClicksTest, ADoubleClickOnTheMonthArrowGoesTwoMonths) {
  tree.window.key(Qt::Key_4, Qt::ControlModifier);
  auto* screen = tree.window.findVisible<BudgetScreen>("budget");
  ASSERT_NE(screen, nullptr);
  const auto arrows = shown<TamselButton>(screen->monthNavigator());
  ASSERT_EQ(arrows.size(), 2U);
  const QDate first = QDate::currentDate().addDays(1 - QDate::currentDate().day());
  auto shows = [&](const QDate& month) {
    return screen->monthLabel()->text() == QLocale(QLocale::English).toString(month, QStringLiteral("MMMM yyyy"));
  };
  auto showsMonth = [&](const QDate& month) { return pumpEventsUntil([&] { return shows(month); }); };
  ASSERT_TRUE(showsMonth(first)) << screen->monthLabel()->text().toStdString();

  // The arrow stays under the pointer whatever month the label shows.
  auto arrowAt = [&] { return arrows[1]->mapTo(tree.window.widget(), QPoint()); };
  const QPoint nextAt = arrowAt();
  DoubleClickCount next(arrows[1]);
  DoubleClickCount previous(arrows[0]);
  EXPECT_TRUE(doubleClickAfter(arrows[1], [&] { return shows(first.addMonths(1)); }));
  EXPECT_TRUE(showsMonth(first.addMonths(2))) << screen->monthLabel()->text().toStdString();
  EXPECT_EQ(arrowAt().x(), nextAt.x()) << "› moved with the month's name";
  EXPECT_TRUE(doubleClickAfter(arrows[0], [&] { return shows(first.addMonths(1)); }));
  EXPECT_TRUE(showsMonth(first)) << screen->monthLabel()->text().toStdString();
  EXPECT_EQ(next.count + previous.count, 2) << "the second presses came as double clicks";
}

// The form's one-save-at-a-time guard stays: both presses reach Save, one item is sent.
TEST_F(QuickClicksTest, ADoubleClickOnSaveSavesOnce) {
  tree.window.key(Qt::Key_3, Qt::ControlModifier);
  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(tree.pageTitle(), "New item");
  tree.window.type(tree.window.findVisible<QLineEdit>("Item"), "Eggs");
  doubleClick(tree.window.findVisible("nav.save"));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr && tree.requestCount("POST /groceries") >= 1; }));
  pumpEvents();
  EXPECT_EQ(tree.requestCount("POST /groceries"), 1U);
}

}  // namespace
}  // namespace pelmora::testing
