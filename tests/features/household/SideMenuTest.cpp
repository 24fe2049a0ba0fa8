/*
 * Tests the side menu unit built by SideMenuBuilder with a fake view factory and a listener that
 * both write into one log, so a single entry list shows the order of drawing and reporting. Each
 * test builds the unit and mounts its router. It then drives the unit through the fake view's
 * choose or through highlight on the actionable item, and TearDown unmounts whatever was built.
 * The cases pin down that choosing only reports, that the highlight moves only through highlight
 * calls, and that it survives a reactivation.
 */
#include "features/household/sidemenu/SideMenuBuilder.h"
#include "ribs/ActiveHelpers.h"
#include "tests/features/household/ShellFakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

class FakeSideMenuDependency final : public SideMenuDependency {
 public:
  // Hands the builder the fixture's fake factory, so the view the unit creates is the one view()
  // returns.
  explicit FakeSideMenuDependency(std::shared_ptr<FakeSideMenuViewFactory> views) : views_(std::move(views)) {}
  std::shared_ptr<SideMenuViewFactory> sideMenuViewFactory() const override { return views_; }

 private:
  std::shared_ptr<FakeSideMenuViewFactory> views_;
};

class RecordingMenuListener final : public SideMenuListener {
 public:
  explicit RecordingMenuListener(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void didSelectMenuItem(const std::string& itemId) override { log_->add("selected " + itemId); }
  // Joins the ids into one entry. For example, home and calendar give "loaded home calendar", and
  // an empty list gives just "loaded".
  void didLoadMenuItems(const std::vector<std::string>& itemIds) override {
    std::string line = "loaded";
    for (const auto& id : itemIds) line += " " + id;
    log_->add(line);
  }

 private:
  std::shared_ptr<CallLog> log_;
};

// The rows the menu is expected to draw, in this order; rendered models are compared against the
// whole list.
const std::vector<MenuItemVm> kRows = {
    MenuItemVm("home", "Home", "house.fill"),
    MenuItemVm("calendar", "Calendar", "calendar"),
    MenuItemVm("groceries", "Groceries", "cart.fill"),
    MenuItemVm("budget", "Budget", "dollarsign.circle.fill"),
};

class SideMenuTest : public HouseholdTest {
 protected:
  // Without a listener an empty weak pointer is passed; otherwise it is the fixture's listener,
  // which the fixture owns, so it outlives the unit.
  void build(bool withListener) {
    router = SideMenuBuilder(std::make_shared<FakeSideMenuDependency>(views))
                 .build(withListener ? std::weak_ptr<SideMenuListener>(listener) : std::weak_ptr<SideMenuListener>());
  }
  void TearDown() override {
    if (router) unmount(*router);
  }
  FakeSideMenuView& view() { return *views->last(); }
  // Reaches highlight through the router's interactable cast to SideMenuActionableItem, so build
  // must have run first.
  void highlight(const std::optional<std::string>& id) {
    std::dynamic_pointer_cast<SideMenuActionableItem>(router->interactable())->highlight(id);
  }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<FakeSideMenuViewFactory> views = std::make_shared<FakeSideMenuViewFactory>(log);
  std::shared_ptr<RecordingMenuListener> listener = std::make_shared<RecordingMenuListener>(log);
  std::shared_ptr<SideMenuRouting> router;
};

TEST_F(SideMenuTest, ActivationRendersTheFourTabsUnhighlightedThenReportsTheirIds) {
  build(true);
  mount(*router);
  // The drawing entry comes before the report of the loaded ids.
  EXPECT_EQ(log->entries(), (std::vector<std::string>{"menu.render -", "loaded home calendar groceries budget"}));
  EXPECT_EQ(view().renders.last(), SideMenuViewModel(kRows, std::nullopt));
}

TEST_F(SideMenuTest, WithoutAListenerTheMenuIsStillRendered) {
  build(false);
  mount(*router);
  // With an empty weak pointer, nothing is reported and only the render is logged.
  EXPECT_EQ(log->entries(), (std::vector<std::string>{"menu.render -"}));
}

TEST_F(SideMenuTest, AChoiceIsOnlyReportedAndTheHighlightFollowsHighlightCalls) {
  build(true);
  mount(*router);
  view().choose("groceries");
  // An id with no matching row is still passed on to the listener.
  view().choose("no-such-tab");
  EXPECT_EQ(log->count("selected groceries"), 1u);
  EXPECT_EQ(log->count("selected no-such-tab"), 1u);
  EXPECT_EQ(view().renders.count(), 1u) << "choosing does not move the highlight";

  // From the single activation render, each of the two calls adds one, which gives 3.
  highlight("budget");
  highlight("budget");
  EXPECT_EQ(view().renders.count(), 3u) << "equal view models are rendered again";
  EXPECT_EQ(view().renders.last(), SideMenuViewModel(kRows, "budget"));

  highlight(std::nullopt);
  EXPECT_EQ(view().renders.last().selectedId, std::nullopt);
}

TEST_F(SideMenuTest, AnUnknownHighlightIsKeptAndRenderedAgainOnTheNextActivation) {
  build(true);
  mount(*router);
  highlight("elsewhere");
  EXPECT_EQ(view().renders.last(), SideMenuViewModel(kRows, "elsewhere"));
  // Deactivating and activating draws the menu again with the kept highlight, and reports the ids
  // a second time.
  router->interactable()->deactivate();
  router->interactable()->activate();
  EXPECT_EQ(view().renders.last(), SideMenuViewModel(kRows, "elsewhere"));
  EXPECT_EQ(log->count("loaded home calendar groceries budget"), 2u);
}

}  // namespace
}  // namespace pelmora::testing
