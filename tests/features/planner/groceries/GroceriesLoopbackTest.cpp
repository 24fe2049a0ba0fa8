/*
 * Runs the groceries tab end to end: the real builder and GroceriesService over LoopbackMemberApi,
 * against an in-process FakeHouseholdService that stores items and records each request. Each step
 * calls a delegate method on the fake view, then pumps until describe of the last render reads as
 * expected, so the tests wait on what the screen shows. The sent requests are compared at the end
 * to pin down which calls cause a reload.
 */
#include "features/planner/groceries/GroceriesBuilder.h"

#include "ribs/ActiveHelpers.h"
#include "services/groceries/GroceriesService.h"
#include "tests/support/LoopbackMemberApi.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/groceries/GroceriesFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::describe;

// Overrides nothing; the tab only needs a listener to be built.
class HostListener final : public GroceriesListener {};

// The groceries tab over the real service and libcurl, against the fake remote service.
TEST(GroceriesLoopbackTest, AddCheckEditAndClearCompleted) {
  testing::FakeHouseholdService fake;
  auto api = std::make_shared<testing::LoopbackMemberApi>(fake);
  // Seeded before the build, so the first load already lists Milk.
  fake.addGrocery(api->userId, "Milk", "2");
  auto log = testing::makeCallLog();
  auto factory = std::make_shared<testing::FakeGroceriesViewFactory>(log);
  auto host = std::make_shared<HostListener>();
  auto router = GroceriesBuilder(std::make_shared<testing::FakeGroceriesDependency>(factory, api)).build(host);
  mount(*router);
  auto& view = *factory->views.at(0);
  // True only once a render exists and the last one reads exactly as given; false if pumpUntil
  // gives up.
  auto shows = [&](const std::string& text) {
    return testing::pumpUntil([&] { return view.renders.count() > 0 && describe(view.renders.last()) == text; });
  };
  ASSERT_TRUE(shows("[Milk 2]"));

  view.requireDelegate()->didTapAddItem();
  // The add form is the first created by addForms; saving closes it and reloads the list.
  factory->addForms->views.at(0)->requireDelegate()->didTapSave("Tea", "1 box");
  ASSERT_TRUE(shows("[Milk 2, Tea 1 box]"));
  EXPECT_EQ(*log, (std::vector<std::string>{"showAddItem", "hideAddItem"}));
  // The fake service assigns Tea's id, so it is read from the second row of the render.
  const std::string teaId = view.renders.last().items.at(1).id;

  view.requireDelegate()->didToggleItem(teaId);
  // Checked without pumping: the tick is rendered before the service answers.
  EXPECT_EQ(describe(view.renders.last()), "[Milk 2, Tea 1 box ✓]");
  // Four requests (GET, POST, GET, PUT) means the check has reached the fake, so the refresh that
  // follows loads the stored tick.
  ASSERT_TRUE(fake.waitForRequests(4));
  view.requireDelegate()->didPullToRefresh();
  ASSERT_TRUE(shows("[Milk 2, Tea 1 box ✓]"));

  view.requireDelegate()->didTapItem(teaId);
  factory->editForms->views.at(0)->requireDelegate()->didTapSave("Green tea", "2 boxes");
  ASSERT_TRUE(shows("[Milk 2, Green tea 2 boxes ✓]"));

  view.requireDelegate()->didClearCompleted();
  ASSERT_TRUE(shows("[Milk 2]"));
  EXPECT_EQ(*log, (std::vector<std::string>{"showAddItem", "hideAddItem", "showEditItem", "hideEditItem"}));

  std::vector<std::string> sent;
  for (const auto& request : fake.requests()) sent.push_back(request.method + " " + request.path);
  // Each form exit and clear is followed by one GET; the check's GET comes from the pull to
  // refresh, not from the check itself.
  EXPECT_EQ(sent, (std::vector<std::string>{"GET /groceries", "POST /groceries", "GET /groceries",
                                            "PUT /groceries/" + teaId, "GET /groceries", "PUT /groceries/" + teaId,
                                            "GET /groceries", "DELETE /groceries/completed", "GET /groceries"}));
  unmount(*router);
}

// Another member deletes items while this list still shows them: checking one tells the service's
// words over the list as it is now, and deleting one already gone closes the form without a word.
TEST(GroceriesLoopbackTest, ItemsAnotherMemberDeletedAreGone) {
  testing::FakeHouseholdService fake;
  auto api = std::make_shared<testing::LoopbackMemberApi>(fake);
  const std::string milk = fake.addGrocery(api->userId, "Milk", "2");
  const std::string tea = fake.addGrocery(api->userId, "Tea");
  fake.addGrocery(api->userId, "Eggs");
  auto factory = std::make_shared<testing::FakeGroceriesViewFactory>(testing::makeCallLog());
  auto router = GroceriesBuilder(std::make_shared<testing::FakeGroceriesDependency>(factory, api))
                    .build(std::make_shared<HostListener>());
  mount(*router);
  auto& view = *factory->views.at(0);
  auto shows = [&](const std::string& text) {
    return testing::pumpUntil([&] { return view.renders.count() > 0 && describe(view.renders.last()) == text; });
  };
  ASSERT_TRUE(shows("[Milk 2, Tea, Eggs]"));
  // A second service over the same API stands for the other member; runMain finishes its delete
  // before the tap.
  GroceriesService elsewhere(api);
  testing::runMain(elsewhere.deleteItem(milk));
  view.requireDelegate()->didToggleItem(milk);
  // On failure the message shows the last render as it actually read.
  ASSERT_TRUE(shows("[Tea, Eggs] notice=That item is no longer on the list.")) << describe(view.renders.last());

  testing::runMain(elsewhere.deleteItem(tea));
  // The list still shows Tea, so its edit form opens although the item is already deleted.
  view.requireDelegate()->didTapItem(tea);
  factory->editForms->views.at(0)->requireDelegate()->didTapDelete();
  // The form closes with no notice and the reload leaves Eggs alone.
  ASSERT_TRUE(shows("[Eggs]"));
  unmount(*router);
}

}  // namespace
}  // namespace pelmora
