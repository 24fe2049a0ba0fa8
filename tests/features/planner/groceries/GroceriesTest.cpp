/*
 * Unit tests of the groceries tab over a ScriptedTransport, whose answers a test either queues
 * ahead or holds to resolve later. GroceriesTab tells the shared PlannerTabTest fixture which
 * builder, view, delegate and dependency types to use, and start attaches the tab over a list, by
 * default Milk and Eggs. Each table row (EventCase) gives a delegate call, the queued answers, the
 * expected requests, the expected renders as describe lines, and the expected show and hide calls,
 * and runRow runs it; the list-loading rows come from listLoadingCases with this tab's texts. The
 * other tests resolve answers out of order, close forms mid-save and race reloads against checks.
 */
#include "features/planner/groceries/GroceriesBuilder.h"

#include "ribs/ActiveHelpers.h"
#include "tests/features/planner/PlannerTabTest.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/groceries/GroceriesFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using testing::describe;
using testing::itemJson;
using testing::kNoMessage;
using testing::none;
using testing::silentFailure;
using testing::status;
using testing::statuses;

// Milk is unchecked with quantity "2" and Eggs is checked with an empty quantity, which is why
// kShown reads "[Milk 2, Eggs ✓]".
const std::string kMilk = itemJson("g-1", "Milk", "2", false);
const std::string kEggs = itemJson("g-2", "Eggs", "", true);
const std::string kList = "[" + kMilk + "," + kEggs + "]";
const std::string kShown = "[Milk 2, Eggs ✓]";

// The groceries tab's types for the shared tab fixture.
struct GroceriesTab {
  using Builder = GroceriesBuilder;
  using Routing = GroceriesRouting;
  using Listener = GroceriesListener;
  using ViewFactory = testing::FakeGroceriesViewFactory;
  using View = testing::FakeGroceriesView;
  using Delegate = GroceriesViewDelegate;
  using Dependency = testing::FakeGroceriesDependency;

  static std::shared_ptr<Dependency> makeDependency(std::shared_ptr<ViewFactory> views, testing::PlannerTest& test) {
    // The dependency gets the fixture's API client, so its requests go through the fixture's
    // transport.
    return std::make_shared<Dependency>(std::move(views), test.api);
  }
  static std::vector<std::string> describe(const std::vector<GroceriesViewModel>& models) {
    return testing::describe(models);
  }
};

// The groceries tab built as its parent builds it, attached over a list of Milk and Eggs.
class GroceriesTest : public testing::PlannerTabTest<GroceriesTab> {
 public:
  // The default argument lets most tests start over Milk and Eggs without naming the list.
  void start(const std::string& list = kList) { PlannerTabTest::start(list); }
};

TEST_F(GroceriesTest, BuildRendersNothingUntilAttachedThenLoadsInThreeRenders) {
  // Only built, not mounted: no render and not active yet, though the view's delegate is already
  // set.
  router = GroceriesBuilder(dependency).build(host);
  EXPECT_EQ(view().renders.count(), 0u);
  EXPECT_NE(view().delegate(), nullptr);
  EXPECT_FALSE(router->interactable()->isActive());
  // Queued before mount, because mounting sends the first load.
  transport().respond(200, kList);
  mount(*router);
  settle();
  EXPECT_EQ(requests(), std::vector<std::string>{"GET /groceries"});
  // Three renders: loading, then an empty list once loading ends, then the loaded items.
  EXPECT_EQ(describe(view().renders.take()), (std::vector<std::string>{"[] loading", "[]", kShown}));
  EXPECT_EQ(view().renders.count(), 0u);
}

TEST_F(GroceriesTest, LoadFailuresAndAnEmptyListOnActivation) {
  struct Case {
    std::function<void(testing::ScriptedTransport&)> answer;
    std::vector<std::string> renders;
  };
  // Each row answers the first GET: an empty list, 500, 401, or a thrown error with no message,
  // each mapped to its own error text.
  const Case cases[] = {
      {[](auto& t) { t.respond(200, "[]"); }, {"[] loading", "[]", "[]"}},
      {[](auto& t) { t.respond(500); }, {"[] loading", "[] error=Couldn't load your list (500)."}},
      {[](auto& t) { t.respond(401); }, {"[] loading", "[] error=Your session expired. Please sign in again."}},
      {[](auto& t) { t.fail(std::make_exception_ptr(std::runtime_error(kNoMessage))); },
       {"[] loading", "[] error=Couldn't load your list."}},
  };
  for (const Case& c : cases) {
    // A fresh factory per case makes views.at(0) this case's view, while the log and API client
    // are shared with the fixture.
    auto views = std::make_shared<testing::FakeGroceriesViewFactory>(log);
    auto unit = GroceriesBuilder(std::make_shared<testing::FakeGroceriesDependency>(views, api)).build(host);
    c.answer(transport());
    mount(*unit);
    settle();
    EXPECT_EQ(describe(views->views.at(0)->renders.models), c.renders);
    for (const auto& model : views->views.at(0)->renders.models) {
      // Every render, loading and failed ones included, carries this same reradiLine.
      EXPECT_EQ(model.reradiLine, "The pantry's in order, sir. Add the first item whenever you're ready.");
    }
    // Unmounted before the next case queues its answer, so only one unit is attached at a time.
    unmount(*unit);
  }
}

using EventCase = GroceriesTest::EventCase;

// The update sends the whole item with checked flipped; name and quantity stay as they were.
const std::string kMilkChecked = R"(PUT /groceries/g-1 {"name":"Milk","quantity":"2","checked":true})";
const std::string kItemGone = R"({"error":"That item is no longer on the list."})";
const std::string kGoneNotice = " notice=That item is no longer on the list.";

std::vector<EventCase> eventCases() {
  // Milk alone, the reload answer once the checked Eggs is cleared away.
  const std::string onlyMilk = "[" + kMilk + "]";
  return {
      {"ToggleAnsweredOk",
       [](auto& d) { d.didToggleItem("g-1"); },
       status(200),
       {kMilkChecked},
       {"[Milk 2 ✓, Eggs ✓]", "[Milk 2 ✓, Eggs ✓]"},
       {}},
      {"ToggleRefusedFlipsTheItemBack",
       [](auto& d) { d.didToggleItem("g-1"); },
       status(500),
       {kMilkChecked},
       {"[Milk 2 ✓, Eggs ✓]", kShown, kShown + " error=Couldn't update the item (500)."},
       {}},
      {"UncheckRefusedWithoutMessage",
       [](auto& d) { d.didToggleItem("g-2"); },
       silentFailure(),
       {R"(PUT /groceries/g-2 {"name":"Eggs","quantity":"","checked":false})"},
       {"[Milk 2, Eggs]", kShown, kShown + " error=Couldn't update the item."},
       {}},
      {"ToggleUnknownItem", [](auto& d) { d.didToggleItem("g-9"); }, none, {}, {}, {}},
      // Another member deleted Milk: the service says so, and the list as it is now stays on
      // screen with those words over it, with no error and no Retry in its place. Milk leaves at
      // once after the words, never shown unchecked on the way.
      {"ToggleOfAnItemAnotherMemberDeleted",
       [](auto& d) { d.didToggleItem("g-1"); },
       [](testing::ScriptedTransport& t) {
         // The update is refused with 404 and the service's words; the GET that follows returns
         // Eggs alone.
         t.respond(404, kItemGone);
         t.respond(200, "[" + kEggs + "]");
       },
       {kMilkChecked, "GET /groceries"},
       {"[Milk 2 ✓, Eggs ✓]", "[Milk 2 ✓, Eggs ✓]" + kGoneNotice, "[Eggs ✓]" + kGoneNotice,
        "[Eggs ✓] refreshing" + kGoneNotice, "[Eggs ✓] refreshing" + kGoneNotice, "[Eggs ✓]" + kGoneNotice},
       {}},
      {"DeleteOfAnItemAnotherMemberDeleted",
       [](auto& d) { d.didDeleteItem("g-2"); },
       [](testing::ScriptedTransport& t) {
         // The delete's 404 also leads to a reload returning Milk alone, but the expected renders
         // carry no notice, unlike the check above.
         t.respond(404, kItemGone);
         t.respond(200, "[" + kMilk + "]");
       },
       {"DELETE /groceries/g-2", "GET /groceries"},
       {kShown + " loading", kShown, "[Milk 2]"},
       {}},
      {"ClearCompleted",
       [](auto& d) { d.didClearCompleted(); },
       statuses(204, 200, onlyMilk),
       {"DELETE /groceries/completed", "GET /groceries"},
       {kShown + " loading", kShown, "[Milk 2]"},
       {}},
      {"ClearCompletedWithoutMessage",
       [](auto& d) { d.didClearCompleted(); },
       silentFailure(),
       {"DELETE /groceries/completed"},
       {kShown + " loading", kShown + " error=Couldn't clear completed items."},
       {}},
      {"ClearAll",
       [](auto& d) { d.didClearAll(); },
       statuses(200, 200, "[]"),
       {"DELETE /groceries", "GET /groceries"},
       {kShown + " loading", kShown, "[]"},
       {}},
      {"ClearAllSessionExpired",
       [](auto& d) { d.didClearAll(); },
       status(401),
       {"DELETE /groceries"},
       {kShown + " loading", kShown + " error=Your session expired. Please sign in again."},
       {}},
      {"ClearAllWithoutMessage",
       [](auto& d) { d.didClearAll(); },
       silentFailure(),
       {"DELETE /groceries"},
       {kShown + " loading", kShown + " error=Couldn't clear the list."},
       {}},
      {"ClearAllSucceedsReloadFails",
       [](auto& d) { d.didClearAll(); },
       statuses(204, 503),
       {"DELETE /groceries", "GET /groceries"},
       {kShown + " loading", kShown + " error=Couldn't load your list (503)."},
       {}},
      {"AppearAndDisappear",
       [](auto& d) {
         // Appearing and disappearing send no request and render nothing.
         d.didAppear();
         d.willDisappear();
       },
       none,
       {},
       {},
       {}},
      {"TapAddItem", [](auto& d) { d.didTapAddItem(); }, none, {}, {}, {"showAddItem"}},
      {"TapItem", [](auto& d) { d.didTapItem("g-2"); }, none, {}, {}, {"showEditItem"}},
      {"TapUnknownItem", [](auto& d) { d.didTapItem("g-9"); }, none, {}, {}, {}},
      {"SecondItemWhileEditing",
       [](auto& d) {
         // The second item tap and the second add tap open nothing: the expected log holds a
         // single edit and a single add.
         d.didTapItem("g-1");
         d.didTapItem("g-2");
         d.didTapAddItem();
         d.didTapAddItem();
       },
       none,
       {},
       {},
       {"showEditItem", "showAddItem"}},
  };
}

// The texts the shared list-loading cases need for this tab: the delete of Eggs, the reload it
// causes and its answer, the list before and after, and the error texts with a status, without
// one, and for the reload.
testing::ListTabTexts<GroceriesViewDelegate> listTexts() {
  return {[](auto& d) { d.didDeleteItem("g-2"); },
          "DELETE /groceries/g-2",
          "GET /groceries",
          "[" + kMilk + "]",
          kShown,
          "[Milk 2]",
          "Couldn't delete the item (404).",
          "Couldn't delete the item.",
          "Couldn't load your list (500)."};
}

class GroceriesEvents : public GroceriesTest, public ::testing::WithParamInterface<EventCase> {};

// Every row starts from the same attached list, so it is checked against that starting state
// alone.
TEST_P(GroceriesEvents, SendRenderAndRouteAsTheRowSays) {
  start();
  runRow(GetParam());
}

// CaseName names each instance after its row, so a failing row is shown by name.
INSTANTIATE_TEST_SUITE_P(Table, GroceriesEvents, ::testing::ValuesIn(eventCases()), testing::CaseName{});
INSTANTIATE_TEST_SUITE_P(ListLoading, GroceriesEvents, ::testing::ValuesIn(testing::listLoadingCases(listTexts())),
                         testing::CaseName{});

TEST_F(GroceriesTest, TheFormsOpenWithTheTappedItemAndRenderOnce) {
  start();
  delegate()->didTapItem("g-1");
  auto& edit = *factory->editForms->views.at(0);
  // The edit form renders once, with the tapped item's name and quantity.
  EXPECT_EQ(edit.renders.models, std::vector<EditGroceryItemViewModel>{(EditGroceryItemViewModel{"Milk", "2"})});
  // shown must be the edit form itself, handed to the tab's view.
  EXPECT_EQ(view().shown, std::static_pointer_cast<ViewControllable>(factory->editForms->views.at(0)));
  delegate()->didTapAddItem();
  auto& add = *factory->addForms->views.at(0);
  // The add form opens with one empty field.
  EXPECT_EQ(add.renders.models, std::vector<AddGroceryItemViewModel>{AddGroceryItemViewModel{""}});
}

TEST_F(GroceriesTest, EveryWayOutOfAFormHidesItThenReloads) {
  using Case = testing::FormExit<GroceriesTest>;
  // The add sends name and quantity only, with no id or checked field.
  const std::string added = R"(POST /groceries {"name":"Tea","quantity":""})";
  const std::vector<Case> cases = {
      {"AddCancelled",
       [](GroceriesTest& t) {
         t.delegate()->didTapAddItem();
         // The reload answer is queued first, because cancelling closes the form and reloads at
         // once.
         t.transport().respond(200, kList);
         t.factory->addForms->views.back()->requireDelegate()->didTapCancel();
       },
       {"GET /groceries"},
       {"showAddItem", "hideAddItem"}},
      {"AddSaved",
       [](GroceriesTest& t) {
         t.delegate()->didTapAddItem();
         // 201 answers the add and the list answers the reload that follows it.
         t.transport().respond(201).respond(200, kList);
         t.factory->addForms->views.back()->requireDelegate()->didTapSave("Tea", "");
       },
       {added, "GET /groceries"},
       {"showAddItem", "hideAddItem"}},
      {"EditSaved",
       [](GroceriesTest& t) {
         t.delegate()->didTapItem("g-2");
         t.transport().respond(200).respond(200, kList);
         // The save keeps Eggs checked and sends the new quantity.
         t.factory->editForms->views.back()->requireDelegate()->didTapSave("Eggs", "6");
       },
       {R"(PUT /groceries/g-2 {"name":"Eggs","quantity":"6","checked":true})", "GET /groceries"},
       {"showEditItem", "hideEditItem"}},
      {"EditDeleted",
       [](GroceriesTest& t) {
         t.delegate()->didTapItem("g-2");
         t.transport().respond(204).respond(200, kList);
         t.factory->editForms->views.back()->requireDelegate()->didTapDelete();
       },
       {"DELETE /groceries/g-2", "GET /groceries"},
       {"showEditItem", "hideEditItem"}},
      {"EditCancelled",
       [](GroceriesTest& t) {
         t.delegate()->didTapItem("g-2");
         t.transport().respond(200, kList);
         t.factory->editForms->views.back()->requireDelegate()->didTapCancel();
       },
       {"GET /groceries"},
       {"showEditItem", "hideEditItem"}},
  };
  start();
  // Each way out must log the show and hide, send its requests and leave kShown on screen.
  takeEachWayOut(*this, cases, kShown);
  // A form opens again after it was closed: each route builds a new one.
  delegate()->didTapAddItem();
  // 3 = the two add forms in the cases above plus this one.
  EXPECT_EQ(factory->addForms->views.size(), 3u);
}

TEST_F(GroceriesTest, AFailedToggleTakesBackOnlyItsOwnChange) {
  start();
  forgetStart();
  auto milk = transport().hold();
  auto eggs = transport().hold();
  delegate()->didToggleItem("g-1");
  delegate()->didToggleItem("g-2");
  // Eggs is answered first, out of order, while Milk's update is still held.
  eggs->resolve(HttpResponse(200, {}, ""));
  settle();
  // Milk's refusal comes last: only Milk is unchecked again, and the error follows as a render of
  // its own.
  milk->resolve(HttpResponse(500, {}, ""));
  settle();
  // Eggs keeps its change, which the server accepted (shown again as kept); only Milk flips back.
  EXPECT_EQ(describe(view().renders.take()),
            (std::vector<std::string>{"[Milk 2 ✓, Eggs ✓]", "[Milk 2 ✓, Eggs]", "[Milk 2 ✓, Eggs]", "[Milk 2, Eggs]",
                                      "[Milk 2, Eggs] error=Couldn't update the item (500)."}));
}

TEST_F(GroceriesTest, AFailedToggleDoesNotBringBackAnItemRemovedMeanwhile) {
  start();
  forgetStart();
  auto milk = transport().hold();
  delegate()->didToggleItem("g-1");
  // While Milk's update is held, the refresh returns Eggs alone.
  transport().respond(200, "[" + kEggs + "]");
  delegate()->didPullToRefresh();
  settle();
  // The refusal arrives after Milk left the list; the expected renders add the error without Milk
  // coming back.
  milk->resolve(HttpResponse(500, {}, ""));
  settle();
  EXPECT_EQ(describe(view().renders.take()),
            (std::vector<std::string>{"[Milk 2 ✓, Eggs ✓]", "[Milk 2 ✓, Eggs ✓] refreshing", "[Eggs ✓] refreshing",
                                      "[Eggs ✓]", "[Eggs ✓]", "[Eggs ✓] error=Couldn't update the item (500)."}));
  // The edit form opens only for items still in the list.
  delegate()->didTapItem("g-1");
  // No form was shown for the removed Milk, so the log stays empty.
  EXPECT_TRUE(log->empty());
}

TEST_F(GroceriesTest, AFormClosedWhileItsSaveRunsSendsNoCallback) {
  start();
  delegate()->didTapAddItem();
  // Holds the add so the form can be closed while the save is still waiting.
  auto save = transport().hold();
  auto form = factory->addForms->views.back()->requireDelegate();
  form->didTapSave("Tea", "1");
  settle();
  // Proves the add request was sent and is still waiting before the form closes.
  ASSERT_TRUE(save->isWaiting());
  // Queued for the reload that cancelling the form triggers.
  transport().respond(200, kList);
  form->didTapCancel();
  settle();
  EXPECT_TRUE(save->wasCancelled());
  // Answering the cancelled save later adds nothing to the log and sends nothing.
  save->resolve(HttpResponse(201, {}, ""));
  settle();
  EXPECT_EQ(*log, (std::vector<std::string>{"showAddItem", "hideAddItem"}));
  // Three requests: the first load, the add, and the one reload.
  EXPECT_EQ(requests().size(), 3u);  // the first load, the add, one reload
  // The closed form's view events reach nothing any more.
  form->didTapSave("Tea", "1");
  form->didTapCancel();
  settle();
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_EQ(*log, (std::vector<std::string>{"showAddItem", "hideAddItem"}));
}

TEST_F(GroceriesTest, LeavingTheTabCancelsItsRequestsAndRendersNothingMore) {
  start();
  forgetStart();
  // Holds the check's update so it is still waiting when the tab is unmounted.
  auto update = transport().hold();
  delegate()->didToggleItem("g-1");
  view().renders.take();
  unmount(*router);
  settle();
  EXPECT_TRUE(update->wasCancelled());
  update->resolve(HttpResponse(500, {}, ""));
  // A retry after the tab is unmounted must send nothing and render nothing.
  delegate()->didTapRetry();
  settle();
  EXPECT_EQ(view().renders.count(), 0u);
  // Only the held update was sent after the mark.
  EXPECT_EQ(requestsSinceMark().size(), 1u);
}

// A check made while the list reloads (a slow service): the reload's answer may be older than the
// check, and the check, the newest change, stays on screen as it does in the service.
TEST_F(GroceriesTest, ACheckMadeDuringAReloadIsNotUndoneByThatReloadsAnswer) {
  start();
  forgetStart();
  // Each reload answers with the list as it was before the check made while it ran.
  const std::string milkChecked = "[" + itemJson("g-1", "Milk", "2", true) + "," + kEggs + "]";
  // reload starts the reload, item is the one checked during it, olderAnswer is the stale list it
  // returns, and shown is what must stay on screen.
  const struct {
    const char* name;
    std::function<void(GroceriesViewDelegate&)> reload;
    const char* item;
    std::string olderAnswer;
    const char* shown;
  } cases[] = {
      {"pull to refresh", [](GroceriesViewDelegate& d) { d.didPullToRefresh(); }, "g-1", kList, "[Milk 2 ✓, Eggs ✓]"},
      {"retry", [](GroceriesViewDelegate& d) { d.didTapRetry(); }, "g-2", milkChecked, "[Milk 2 ✓, Eggs]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reload is held first and the check's update second, so the reload's answer arrives after
    // the check was made.
    auto answer = transport().hold();
    c.reload(*delegate());
    auto update = transport().hold();
    delegate()->didToggleItem(c.item);
    // The stale list has the item as it was before the check, yet the last render must still show
    // the check.
    answer->resolve(HttpResponse(200, {}, c.olderAnswer));
    settle();
    EXPECT_EQ(describe(view().renders.last()), c.shown);
    // The update's success leaves the screen as it was.
    update->resolve(HttpResponse(200, {}, ""));
    settle();
    EXPECT_EQ(describe(view().renders.last()), c.shown);
  }

  // A reload begun after the checks answers for the list again: the service's word.
  transport().respond(200, "[" + kMilk + "]");
  delegate()->didPullToRefresh();
  settle();
  EXPECT_EQ(describe(view().renders.last()), "[Milk 2]");
}

TEST_F(GroceriesTest, DuplicateIdsChangeTheFirstItemInPlaceOfBoth) {
  // Two items share the id g-1.
  start("[" + itemJson("g-1", "Milk", "", false) + "," + itemJson("g-1", "Oat milk", "", true) + "]");
  forgetStart();
  transport().respond(200);
  delegate()->didToggleItem("g-1");
  settle();
  // Both renders are expected to read "[Milk ✓, Milk ✓]".
  EXPECT_EQ(describe(view().renders.take()), (std::vector<std::string>{"[Milk ✓, Milk ✓]", "[Milk ✓, Milk ✓]"}));
  delegate()->didTapItem("g-1");
  // The edit form opens with the first of the duplicates.
  EXPECT_EQ(factory->editForms->views.at(0)->renders.last(), (EditGroceryItemViewModel{"Milk", ""}));
}

// A check's answer carries the item as the service stored it: the next change names the state the
// service gave it, whatever number that is, never one guessed from the last.
TEST_F(GroceriesTest, TheNextChangeNamesTheStateTheServiceGaveTheLastOne) {
  // The list starts with Milk at version 3.
  start(R"([{"id":"g-1","name":"Milk","quantity":"2","checked":false,"version":3}])");
  // The first check's answer carries version 9, which the tab must keep for Milk.
  transport().respond(200, R"({"id":"g-1","name":"Milk","quantity":"2","checked":true,"version":9})");
  delegate()->didToggleItem("g-1");
  settle();
  transport().respond(200, R"({"id":"g-1","name":"Milk","quantity":"2","checked":false,"version":10})");
  delegate()->didToggleItem("g-1");
  settle();
  // The second update names version 9 from the last answer, not the listed 3 or a number counted
  // up from it.
  EXPECT_EQ(requests().back(), R"(PUT /groceries/g-1 {"name":"Milk","quantity":"2","checked":false,"version":9})");
}

}  // namespace
}  // namespace pelmora
