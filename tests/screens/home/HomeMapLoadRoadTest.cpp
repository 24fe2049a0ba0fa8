// Home signed in with location shared while the family's positions cannot be read: the map never
// shows an empty household as if read, says why, and Try again does what the service then allows.

#include "desktop/kit/TamselButton.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/home/FamilyMapView.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QApplication>
#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace pelmora::testing {
namespace {

enum class Next { serviceBack, stillAway };
void PrintTo(Next next, std::ostream* out) { *out << (next == Next::serviceBack ? "ServiceBack" : "StillAway"); }

const QString kNotLoaded = QStringLiteral("Your family's locations couldn't be loaded.");

class HomeMapLoadRoadTest : public ::testing::TestWithParam<Next> {
 protected:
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
  tree.service.failNext("GET", "/household/locations", serviceBack ? 1 : 2, 503,
                        R"({"error":"The service is not running."})");
  ListeningReader reader;
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());
  TamselButton* tryAgain = nullptr;
  ASSERT_TRUE(pumpEventsUntil([&] {
    tryAgain = tree.window.findVisible<TamselButton>("home.map.tryAgain");
    return tryAgain != nullptr && tryAgain->hasFocus();
  })) << "the keyboard is on Try again, not "
      << tree.focusedName();
  EXPECT_EQ(tree.window.findVisible("home.map"), nullptr) << "no empty map of a household with members";
  EXPECT_EQ(timesSaid(reader), 1);
  tree.window.save("home-map-not-loaded");

  tree.window.key(Qt::Key_Return);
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
    EXPECT_EQ(tree.focusedName(), "home.map.tryAgain");
  }
  EXPECT_GE(tree.requestCount("GET /household/locations"), 2U) << "Try again read them again";
}

INSTANTIATE_TEST_SUITE_P(Steps, HomeMapLoadRoadTest, ::testing::Values(Next::serviceBack, Next::stillAway),
                         [](const auto& info) {
                           return info.param == Next::serviceBack ? "ServiceBack" : "StillAway";
                         });

}  // namespace
}  // namespace pelmora::testing
