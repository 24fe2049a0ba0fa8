// The places page of the signed-in window whose own load got an answer it could not read, and the
// next step a person takes: it never shows the places as none, sends nothing, and tells why.

#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselListRow.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// The two steps a person can take after the failed load. Each one runs the whole test once as its
// own instance.
enum class Next { tryAgain, escape };
// Lets gtest print the parameter as "Try again" or "Escape" in failure messages instead of as raw
// bytes.
void PrintTo(Next next, std::ostream* out) { *out << (next == Next::tryAgain ? "Try again" : "Escape"); }

class PlacesLoadRoadTest : public ::testing::TestWithParam<Next> {
 protected:
  void SetUp() override {
    // The optional is dereferenced without a check, so the account for ScreenTree::kEmail must
    // exist in the fake service.
    const std::string userId = *tree.service.userIdOf(ScreenTree::kEmail);
    // Seeded before launch so that a later load that works has a row to show. Its id names both
    // the row's widget and the request paths checked at the end.
    placeId = tree.service.addPlace(userId, FakePlaceSeed{"Home", std::string("1 Main St"), 48.85, 2.35, 150});
    tree.launch();
    ASSERT_TRUE(tree.signInToHome());
    tree.window.click(tree.window.findVisible("nav.avatar"));
    // Setup ends on the settings page, so each test starts with one click away from places.
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("settings.places") != nullptr; }));
  }

  QWidget* placeRow() const {
    // Null while no row for the seeded place is visible. The test uses this to tell a loaded list
    // from a failed one.
    return tree.window.findVisible<TamselListRow>(QString::fromStdString("places.place." + placeId));
  }

  ScreenTree tree;
  std::string placeId;
};

TEST_P(PlacesLoadRoadTest, TellsTheFailureSendsNothingAndTheNextStepLoads) {
  const QString notLoaded = QStringLiteral("Your places couldn't be loaded, so nothing here can be changed yet.");
  // An answer the page cannot read: the load fails as it does with the service out of reach.
  tree.service.failNext("GET", "/places", 1, 200, "<html>");
  ListeningReader reader;
  tree.window.click(tree.window.findVisible("settings.places"));
  // Not yet shown at first. The wait below looks it up again on each pass until it exists and
  // holds focus.
  auto* tryAgain = tree.window.findVisible<TamselButton>("places.tryAgain");
  ASSERT_TRUE(pumpEventsUntil([&] {
    tryAgain = tree.window.findVisible<TamselButton>("places.tryAgain");
    return tryAgain != nullptr && tryAgain->hasFocus();
  })) << "the keyboard is on Try again";
  EXPECT_EQ(tree.window.findVisible("places.empty"), nullptr) << "no places is not what the page knows";
  EXPECT_EQ(placeRow(), nullptr);
  EXPECT_EQ(tree.window.findVisible("places.add"), nullptr);
  // Exactly one utterance since the reader started: the failure sentence, and nothing about an
  // empty list.
  EXPECT_EQ(reader.spoken(), std::vector<QString>{notLoaded});
  tree.window.save("places-not-loaded");

  if (GetParam() == Next::tryAgain) {
    // Return acts on the focused Try again button, which the wait above made sure of.
    tree.window.key(Qt::Key_Return);
    ASSERT_TRUE(pumpEventsUntil([&] { return placeRow() != nullptr; }));
    EXPECT_EQ(tree.window.findVisible("places.notLoaded"), nullptr);
    EXPECT_TRUE(pumpEventsUntil([&] {
      QWidget* focus = QApplication::focusWidget();
      // Focus may sit on the row itself or on any widget inside it.
      return focus != nullptr && (focus == placeRow() || placeRow()->isAncestorOf(focus));
    })) << "the keyboard goes to the first place, not "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " +
                                              QApplication::focusWidget()->metaObject()->className()
                                        : "nowhere");
  } else {
    // Escape leaves the places page. Opening it again from settings must start a new load rather
    // than show the failed one.
    tree.window.key(Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("settings.places") != nullptr; }));
    tree.window.click(tree.window.findVisible("settings.places"));
    ASSERT_TRUE(pumpEventsUntil([&] { return placeRow() != nullptr; })) << "opened again, the page loads again";
  }
  // Checked in both branches: no delete or update of the seeded place went out while the list was
  // unknown.
  EXPECT_EQ(tree.requestCount("DELETE /places/" + placeId), 0U);
  EXPECT_EQ(tree.requestCount("PUT /places/" + placeId), 0U);
  // Whatever the next step spoke afterwards, the first thing heard is still the failure.
  EXPECT_EQ(reader.spoken().front(), notLoaded);
}

INSTANTIATE_TEST_SUITE_P(Steps, PlacesLoadRoadTest, ::testing::Values(Next::tryAgain, Next::escape),
                         [](const auto& info) { return info.param == Next::tryAgain ? "TryAgain" : "Escape"; });

}  // namespace
}  // namespace pelmora::testing
