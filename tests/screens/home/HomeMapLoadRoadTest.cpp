// Home signed in with location shared while the family's positions cannot be read: the map never
// shows an empty household as if read, says why, and Try again does what the service then allows.

#include "desktop/kit/TamselButton.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/home/FamilyMapView.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace pelmora::testing {
namespace {

// stillAwayFromElsewhere: the keyboard has moved on in the page, and Try again is pressed through
// the reader's action, which moves no keyboard; the failure told again leaves it where it is.
enum class Next { serviceBack, stillAway, stillAwayFromElsewhere };
const char* nameOf(Next next) {
  switch (next) {
    case Next::serviceBack:
      return "ServiceBack";
    case Next::stillAway:
      return "StillAway";
    case Next::stillAwayFromElsewhere:
      return "StillAwayFromElsewhere";
  }
  return "";
}
// Tells gtest how to print a step, so a failing case names it as the suite names it rather than
// showing a bare enum value.
void PrintTo(Next next, std::ostream* out) { *out << nameOf(next); }

// The exact sentence a reader should hear; timesSaid counts only whole matches of it, so other
// speech does not count.
const QString kNotLoaded = QStringLiteral("Your family's locations couldn't be loaded.");

class HomeMapLoadRoadTest : public ::testing::TestWithParam<Next> {
 protected:
  // Sam joins Ana's household with one current position, so a successful read puts exactly one
  // marker on the map; reporting ALWAYS makes home read the family's positions at all.
  void SetUp() override {
    const std::string ana = *tree.service.userIdOf(ScreenTree::kEmail);
    const std::string sam = tree.service.addUser("sam@example.com", ScreenTree::kPassword, "Sam");
    tree.service.joinHousehold(sam, ana);
    tree.service.reportLocation(sam, 48.85, 2.35, QDateTime::currentMSecsSinceEpoch());
    tree.app->controller->report(LocationAuthStatus::ALWAYS);
  }

  int timesSaid(const ListeningReader& reader) const {
    const auto spoken = reader.spoken();
    return static_cast<int>(std::count(spoken.begin(), spoken.end(), kNotLoaded));
  }

  ScreenTree tree;
};

TEST_P(HomeMapLoadRoadTest, TellsTheFailureAndTryAgainDoesWhatTheServiceAllows) {
  const bool serviceBack = GetParam() == Next::serviceBack;
  // One failure lets the first read fail and Try again succeed; two make the retry fail as well.
  tree.service.failNext("GET", "/household/locations", serviceBack ? 1 : 2, 503,
                        R"({"error":"The service is not running."})");
  // The reader listens before launch so the first telling of the failure is caught.
  ListeningReader reader;
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());
  TamselButton* tryAgain = nullptr;
  // The failure puts the keyboard on Try again; this waits for that, since the screen may be built
  // before focus lands.
  ASSERT_TRUE(pumpEventsUntil([&] {
    tryAgain = tree.window.findVisible<TamselButton>("home.map.tryAgain");
    return tryAgain != nullptr && tryAgain->hasFocus();
  })) << "the keyboard is on Try again, not "
      << tree.focusedName();
  EXPECT_EQ(tree.window.findVisible("home.map"), nullptr) << "no empty map of a household with members";
  EXPECT_EQ(timesSaid(reader), 1);
  tree.window.save("home-map-not-loaded");

  // Where focus should be after a failed retry: on Try again unless the member moved it first.
  std::string keyboardOn = "home.map.tryAgain";
  // Tab takes the keyboard off Try again, then the accessible press action fires it without moving
  // focus, so the check below proves the retry leaves focus alone.
  if (GetParam() == Next::stillAwayFromElsewhere) {
    tree.window.key(Qt::Key_Tab);
    keyboardOn = tree.focusedName();
    ASSERT_NE(keyboardOn, "home.map.tryAgain");
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(tryAgain);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  } else {
    tree.window.key(Qt::Key_Return);
  }
  // Once the service is back, Sam shows as the single marker, the message goes, and the map takes
  // the keyboard without the failure being spoken again.
  if (serviceBack) {
    ASSERT_TRUE(pumpEventsUntil([&] {
      auto* map = tree.window.findVisible<FamilyMapView>("home.map");
      return map != nullptr && map->map()->markers().size() == 1;
    })) << "Sam on the map";
    EXPECT_EQ(tree.window.findVisible("home.map.notLoaded"), nullptr);
    EXPECT_TRUE(pumpEventsUntil([&] { return tree.focusedName() == "home.map.view"; }))
        << "the map takes the keyboard from Try again, not " << tree.focusedName();
    EXPECT_EQ(timesSaid(reader), 1);
  } else {
    ASSERT_TRUE(pumpEventsUntil([&] { return timesSaid(reader) == 2; })) << "said again";
    EXPECT_NE(tree.window.findVisible("home.map.notLoaded"), nullptr);
    EXPECT_EQ(tree.focusedName(), keyboardOn) << "the keyboard stays where the member had it";
  }
  // The first load and the retry give at least two reads.
  EXPECT_GE(tree.requestCount("GET /household/locations"), 2U) << "Try again read them again";
}

// Each case is named by nameOf, as in
// Steps/HomeMapLoadRoadTest.TellsTheFailureAndTryAgainDoesWhatTheServiceAllows/StillAway.
INSTANTIATE_TEST_SUITE_P(Steps, HomeMapLoadRoadTest,
                         ::testing::Values(Next::serviceBack, Next::stillAway, Next::stillAwayFromElsewhere),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
}  // namespace pelmora::testing
