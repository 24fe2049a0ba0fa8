// A double click on a control that the first click takes away or moves: the second press belongs
// to that control, not to whatever came under the pointer in between. Real mouse events through
// Qt on the signed-in window; between the two presses the program does its work (the service
// answers, the page changes), as a slow answer or a quick hand makes it.

#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "tests/kit/DoubleClickSupport.h"
#include "tests/screens/ScreenTree.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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
    testing::doubleClickAcross(window->windowHandle(), at, [&] {
      between();
      under_ = window->childAt(at);
    });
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

  // The visible controls whose names begin with `prefix`, topmost first.
  std::vector<QWidget*> shownControls(const QString& prefix) const {
    std::vector<QWidget*> found;
    for (QWidget* widget : tree.window.widget()->findChildren<QWidget*>()) {
      if (widget->isVisible() && widget->objectName().startsWith(prefix)) found.push_back(widget);
    }
    std::sort(found.begin(), found.end(),
              [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
    return found;
  }

  // Opens one of the account page's pages (by its button's name) and waits for `rows` rows'
  // buttons named `prefix`.
  bool openAccountPage(const char* button, const QString& prefix, std::size_t rows) {
    tree.window.click(tree.window.findVisible(button));
    return pumpEventsUntil([&] { return shownControls(prefix).size() == rows; });
  }

  // Leaves the page and opens it again: what it shows then was read from the service after
  // everything the double click sent (the requests a press sends go out as it is pressed).
  bool reopen(const char* button, const QString& prefix, std::size_t rows) {
    tree.window.click(static_cast<TamselNavScreen*>(tree.page())->bar()->backButton());
    if (!pumpEventsUntil([&] { return tree.window.findVisible(button) != nullptr; })) return false;
    return openAccountPage(button, prefix, rows);
  }

  std::size_t placeDeletes() const { return deletes("DELETE /places/"); }

  ScreenTree tree;
  std::string userId;
  mutable QWidget* under_ = nullptr;
};

// Places: the first click deletes the first place, whose row goes; the next place's Delete, the
// same button now showing the next place, takes nothing from the second press.
TEST_F(DoubleClickRoadTest, ADeletedPlacesDeleteDoesNotPassTheSecondPressToTheNext) {
  tree.service.addPlace(userId, FakePlaceSeed{"Home", std::nullopt, 48.85, 2.35, 150});
  tree.service.addPlace(userId, FakePlaceSeed{"School", std::nullopt, 48.86, 2.36, 150});
  ASSERT_TRUE(tree.signInToHome());
  tree.window.click(tree.window.findVisible("nav.avatar"));
  ASSERT_EQ(tree.pageTitle(), "Account");
  ASSERT_TRUE(openAccountPage("settings.places", "places.delete.", 2));

  doubleClickAcross(shownControls("places.delete.").front(), [&] {
    ASSERT_TRUE(pumpEventsUntil([&] { return placeDeletes() == 1 && shownControls("places.delete.").size() == 1; }));
    pumpEvents();
  });
  EXPECT_EQ(landedOn().rfind("places.delete.", 0), 0u)
      << "the next Delete did not come under the pointer: " << landedOn();
  EXPECT_TRUE(reopen("settings.places", "places.delete.", 1)) << "the next place is gone";
  EXPECT_EQ(placeDeletes(), 1u) << "the second press deleted the next place too";
}

// The household: the first click removes a member; the next member's Remove, come under the
// pointer in the same row, removes nobody.
TEST_F(DoubleClickRoadTest, ARemovedMembersRemoveDoesNotPassTheSecondPressToTheNext) {
  for (const char* name : {"Sam", "Lee"}) {
    const std::string email = std::string(name) + "@example.com";
    tree.service.joinHousehold(tree.service.addUser(email, "another password", name), userId);
  }
  ASSERT_TRUE(tree.signInToHome());
  tree.window.click(tree.window.findVisible("nav.avatar"));
  ASSERT_EQ(tree.pageTitle(), "Account");
  ASSERT_TRUE(openAccountPage("settings.household", "household.remove.", 2));

  doubleClickAcross(shownControls("household.remove.").front(), [&] {
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return deletes("DELETE /household/members/") == 1 && shownControls("household.remove.").size() == 1; }));
    pumpEvents();
  });
  EXPECT_EQ(landedOn().rfind("household.remove.", 0), 0u)
      << "the next Remove did not come under the pointer: " << landedOn();
  EXPECT_TRUE(reopen("settings.household", "household.remove.", 1)) << "the next member is gone";
  EXPECT_EQ(deletes("DELETE /household/members/"), 1u) << "the second press removed the next member too";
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
