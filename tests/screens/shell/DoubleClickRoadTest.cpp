// A double click on a control that the first click takes away or moves: the second press belongs
// to that control, not to whatever came under the pointer in between. Real mouse events through
// Qt on the signed-in window; between the two presses the program does its work (the service
// answers, the page changes), as a slow answer or a quick hand makes it.

#include "tests/screens/ScreenTree.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pelmora::testing {
namespace {

class DoubleClickRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    userId = *tree.service.userIdOf(ScreenTree::kEmail);
    tree.launch();
  }

  // The two presses of one double click on `control`'s middle; `between` runs after the first
  // click, and says what is under the pointer by then.
  void doubleClickAcross(QWidget* control, const std::function<void()>& between) const {
    ASSERT_NE(control, nullptr);
    QWidget* window = tree.window.widget();
    const QPoint at = control->mapTo(window, control->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    // The test's mouse puts a pause after every release so that clicks stay apart; not this one.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    between();
    under_ = window->childAt(at);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    pumpEvents();
  }

  // The object name of the control the second press landed on (or of its nearest named parent).
  std::string landedOn() const {
    for (QWidget* widget = under_; widget != nullptr; widget = widget->parentWidget()) {
      if (!widget->objectName().isEmpty()) return widget->objectName().toStdString();
    }
    return "";
  }

  std::size_t deletes(const std::string& prefix) const {
    std::size_t count = 0;
    for (const std::string& line : tree.requests()) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

  std::size_t placeDeletes() const { return deletes("DELETE /places/"); }
  // The Delete buttons the places page shows.
  std::size_t shownDeletes() const {
    std::size_t count = 0;
    for (QWidget* widget : tree.window.widget()->findChildren<QWidget*>()) {
      count += widget->isVisible() && widget->objectName().startsWith("places.delete.") ? 1 : 0;
    }
    return count;
  }

  ScreenTree tree;
  std::string userId;
  mutable QWidget* under_ = nullptr;
};

// Places: the first click deletes the first place, whose row goes; the next place's Delete slides
// under the pointer and takes nothing from the second press.
TEST_F(DoubleClickRoadTest, ADeletedPlacesDeleteDoesNotPassTheSecondPressToTheNext) {
  tree.service.addPlace(userId, FakePlaceSeed{"Home", std::nullopt, 48.85, 2.35, 150});
  tree.service.addPlace(userId, FakePlaceSeed{"School", std::nullopt, 48.86, 2.36, 150});
  ASSERT_TRUE(tree.signInToHome());
  tree.window.click(tree.window.findVisible("nav.avatar"));
  ASSERT_EQ(tree.pageTitle(), "Account");
  tree.window.click(tree.window.findVisible("settings.places"));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("places.add") != nullptr; }));
  QWidget* first = nullptr;
  ASSERT_TRUE(pumpEventsUntil([&] {
    for (QWidget* widget : tree.window.widget()->findChildren<QWidget*>()) {
      if (widget->isVisible() && widget->objectName().startsWith("places.delete.") &&
          (first == nullptr || widget->mapToGlobal(QPoint()).y() < first->mapToGlobal(QPoint()).y())) {
        first = widget;
      }
    }
    return first != nullptr;
  }));

  doubleClickAcross(first, [&] {
    ASSERT_TRUE(pumpEventsUntil([&] { return placeDeletes() == 1 && shownDeletes() == 1; }));
    pumpEvents();
  });
  EXPECT_EQ(landedOn().rfind("places.delete.", 0), 0u)
      << "the next Delete did not come under the pointer: " << landedOn();
  pumpEvents();
  EXPECT_EQ(deletes("DELETE /places/"), 1u) << "the second press deleted the next place too";
}

// "+" opens a new event; the new form's Save, come under the pointer, takes nothing from the
// second press (the service would refuse the empty event, and the form open on an error).
TEST_F(DoubleClickRoadTest, PlusThenTheNewFormsSaveSavesNothing) {
  ASSERT_TRUE(tree.signInToHome());
  tree.window.key(Qt::Key_2, Qt::ControlModifier);
  doubleClickAcross(tree.window.findVisible("nav.plus"),
                    [&] { ASSERT_TRUE(pumpEventsUntil([&] { return tree.pageTitle() == "New event"; })); });
  EXPECT_EQ(landedOn(), "nav.save") << "Save did not come under the pointer";
  EXPECT_EQ(tree.requestCount("POST /events"), 0u);
  EXPECT_EQ(tree.pageTitle(), "New event");
  EXPECT_EQ(tree.window.findVisible("form.error"), nullptr) << "the form opened on an error";
}

// Save closes the form; the list's "+", come under the pointer, opens no new blank form.
TEST_F(DoubleClickRoadTest, SaveThenPlusOpensNoNewForm) {
  ASSERT_TRUE(tree.signInToHome());
  tree.window.key(Qt::Key_2, Qt::ControlModifier);
  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(tree.pageTitle(), "New event");
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Dentist"));
  doubleClickAcross(tree.window.findVisible("nav.save"), [&] {
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.requestCount("POST /events") == 1 && tree.page() == nullptr; }));
  });
  EXPECT_EQ(landedOn(), "nav.plus") << "\"+\" did not come under the pointer";
  pumpEvents();
  EXPECT_EQ(tree.page(), nullptr) << "a new blank form opened";
  EXPECT_EQ(tree.requestCount("POST /events"), 1u);
}

}  // namespace
}  // namespace pelmora::testing
