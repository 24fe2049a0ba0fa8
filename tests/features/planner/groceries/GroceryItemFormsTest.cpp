/*
 * Drives the add and edit grocery-item forms end to end over a real groceries service whose
 * requests go through a scripted transport. Each test mounts one form's router, scripts or holds
 * the transport's answers before the form sends, taps through the view delegate, then settles. It
 * then checks three things: the request texts sent, the finish calls the recording listener
 * logged, and the view models the fake view recorded. Table rows cover status codes and refusal
 * texts. The standalone tests cover one request at a time, a save racing a delete, detaching
 * mid-request and a dropped listener.
 */
#include "features/planner/addgroceryitem/AddGroceryItemBuilder.h"
#include "features/planner/editgroceryitem/EditGroceryItemBuilder.h"

#include "ribs/ActiveHelpers.h"
#include "services/groceries/GroceriesService.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/groceries/GroceriesFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::CallLog;
using testing::ScriptedTransport;

// Both item forms over one real groceries service on the scripted transport, each mounted on its
// own, with a listener that logs the finish calls.
class GroceryItemFormTest : public testing::PlannerTest {
 public:
  // Only a test that opened a form has a router to unmount; settling afterwards runs whatever the
  // unmount left pending before the fixture is destroyed.
  void TearDown() override {
    if (router) unmount(*router);
    settle();
  }

  // Keeps the dependency's fake factory so tests can read the renders of the views it made. The
  // returned delegate is the first view's, and at(0) throws if no view was created.
  std::shared_ptr<AddGroceryItemViewDelegate> openAdd() {
    auto dependency = std::make_shared<testing::FakeAddGroceryItemDependency>(service);
    router = AddGroceryItemBuilder(dependency).build(listener);
    addFactory = dependency->factory;
    mount(*router);
    return addFactory->views.at(0)->requireDelegate();
  }

  // The edit form always opens on item "g-1" named "Milk"; the expected PUT bodies in the table
  // rely on that id, that name and the checked flag passed here. The trailing 0 is passed as it
  // stands.
  std::shared_ptr<EditGroceryItemViewDelegate> openEdit(bool checked = false, std::string quantity = "2") {
    auto dependency = std::make_shared<testing::FakeEditGroceryItemDependency>(service);
    router = EditGroceryItemBuilder(dependency).build(listener, "g-1", "Milk", quantity, checked, 0);
    editFactory = dependency->factory;
    mount(*router);
    return editFactory->views.at(0)->requireDelegate();
  }

  // One log is shared by the listener and the assertions, so finish calls are compared as a list
  // of method names in call order.
  CallLog log = testing::makeCallLog();
  std::shared_ptr<testing::RecordingGroceryFormListener> listener =
      std::make_shared<testing::RecordingGroceryFormListener>(log);
  // The service is the real one over the fixture's api, so status handling and refusal texts come
  // from it rather than from a fake.
  std::shared_ptr<GroceriesServiceInterface> service = std::make_shared<GroceriesService>(api);
  // Each open replaces this, so TearDown unmounts only the most recently opened form.
  std::shared_ptr<ViewableRouting> router;
  std::shared_ptr<testing::FakeAddGroceryItemViewFactory> addFactory;
  std::shared_ptr<testing::FakeEditGroceryItemViewFactory> editFactory;
};

// One row: answers scripts the transport before event taps the form; requests and calls are the
// expected request texts and listener calls, both in order.
struct AddCase {
  const char* name;
  std::function<void(AddGroceryItemViewDelegate&)> event;
  std::function<void(ScriptedTransport&)> answers;
  std::vector<std::string> requests;
  std::vector<std::string> calls;
  // The refusal the form shows at the end: nothing, or a text ("?" for any text at all).
  std::optional<std::string> error = std::nullopt;
};
// Prints only the row name, so a failing parameter shows its name instead of raw bytes.
void PrintTo(const AddCase& c, std::ostream* out) { *out << c.name; }

// The form shows `expected` as its refusal after its last render.
template <class Model>
void expectRefusal(const std::vector<Model>& renders, const std::optional<std::string>& expected) {
  // An ASSERT in a void helper returns from the helper only; the caller's test goes on.
  ASSERT_FALSE(renders.empty());
  const std::optional<std::string>& shown = renders.back().errorMessage;
  // "?" is for refusals whose wording the service chooses, such as an unreachable server or a bare
  // 404: any non-empty text passes.
  if (expected == "?") {
    EXPECT_TRUE(shown && !shown->empty());
    return;
  }
  EXPECT_EQ(shown, expected);
}

class AddGroceryItemForm : public GroceryItemFormTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddGroceryItemForm, SendsAndFinishesAsTheRowSays) {
  const AddCase& c = GetParam();
  auto form = openAdd();
  // The answer must be scripted before the tap, since the tap is what sends the request.
  c.answers(transport());
  c.event(*form);
  settle();
  EXPECT_EQ(requests(), c.requests);
  EXPECT_EQ(*log, c.calls);
  // Whatever the row does, the first render is the blank form with no refusal.
  EXPECT_EQ(addFactory->views.at(0)->renders.models.front(), (AddGroceryItemViewModel{"", std::nullopt}));
  expectRefusal(addFactory->views.at(0)->renders.models, c.error);
}

// The quantity is sent as the empty string the user left, not dropped from the body.
const std::string kPostMilk = R"(POST /groceries {"name":"Milk","quantity":""})";

// Both 200 and 201 finish the form. A 422 with no body gets the generic text, and one with an
// error body shows that text. Blank input is not refused locally; it is sent untrimmed and the
// server refuses it.
INSTANTIATE_TEST_SUITE_P(
    Table, AddGroceryItemForm,
    ::testing::Values(AddCase{"SavedWith201",
                              [](auto& f) { f.didTapSave("Milk", ""); },
                              [](auto& t) { t.respond(201); },
                              {kPostMilk},
                              {"didFinishAddItem"}},
                      AddCase{"SavedWith200",
                              [](auto& f) { f.didTapSave("Milk", ""); },
                              [](auto& t) { t.respond(200); },
                              {kPostMilk},
                              {"didFinishAddItem"}},
                      AddCase{"BlankNameSentUntrimmedAndRefused",
                              [](auto& f) { f.didTapSave("  ", " 1 "); },
                              [](auto& t) { t.respond(422); },
                              {R"(POST /groceries {"name":"  ","quantity":" 1 "})"},
                              {},
                              "Please check the details and try again."},
                      AddCase{
                          "RefusedWithTheServiceReason",
                          [](auto& f) { f.didTapSave("Milk", ""); },
                          [](auto& t) { t.respond(422, R"({"error":"A household can keep at most 1000 items."})"); },
                          {kPostMilk},
                          {},
                          "A household can keep at most 1000 items."},
                      AddCase{"ServerUnreachable",
                              [](auto& f) { f.didTapSave("Milk", ""); },
                              [](auto& t) { t.failTransport(); },
                              {kPostMilk},
                              {},
                              "?"},
                      AddCase{"Cancelled", [](auto& f) { f.didTapCancel(); }, [](auto&) {}, {}, {"didFinishAddItem"}}),
    testing::CaseName{});

// Same shape as AddCase, plus checked, which openEdit receives and which comes back as the
// "checked" field of the PUT.
struct EditCase {
  const char* name;
  bool checked;
  std::function<void(EditGroceryItemViewDelegate&)> event;
  std::function<void(ScriptedTransport&)> answers;
  std::vector<std::string> requests;
  std::vector<std::string> calls;
  std::optional<std::string> error = std::nullopt;
};
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditGroceryItemForm : public GroceryItemFormTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditGroceryItemForm, SendsAndFinishesAsTheRowSays) {
  const EditCase& c = GetParam();
  auto form = openEdit(c.checked);
  c.answers(transport());
  c.event(*form);
  settle();
  EXPECT_EQ(requests(), c.requests);
  EXPECT_EQ(*log, c.calls);
  // The first render is pre-filled from the values openEdit passed.
  EXPECT_EQ(editFactory->views.at(0)->renders.models.front(), (EditGroceryItemViewModel{"Milk", "2", std::nullopt}));
  expectRefusal(editFactory->views.at(0)->renders.models, c.error);
}

// Even an unchanged save sends every field.
const std::string kPutUnchanged = R"(PUT /groceries/g-1 {"name":"Milk","quantity":"2","checked":false})";

// Statuses mean different things per action: an update answered 204 is refused with the code in
// its text while a delete answered 204 finishes. A bare 404 on delete is refused, but a 404
// carrying an error body closes the form.
INSTANTIATE_TEST_SUITE_P(
    Table, EditGroceryItemForm,
    ::testing::Values(
        EditCase{"UnchangedSaveStillSendsEverything",
                 false,
                 [](auto& f) { f.didTapSave("Milk", "2"); },
                 [](auto& t) { t.respond(200); },
                 {kPutUnchanged},
                 {"didFinishEditItem"}},
        EditCase{"CheckedItemKeepsItsMark",
                 true,
                 [](auto& f) { f.didTapSave(" Oat milk ", ""); },
                 [](auto& t) { t.respond(200); },
                 {R"(PUT /groceries/g-1 {"name":" Oat milk ","quantity":"","checked":true})"},
                 {"didFinishEditItem"}},
        EditCase{"UpdateAnswered204",
                 false,
                 [](auto& f) { f.didTapSave("Milk", "2"); },
                 [](auto& t) { t.respond(204); },
                 {kPutUnchanged},
                 {},
                 "Couldn't update the item (204)."},
        EditCase{"UpdateRefusedWithTheServiceReason",
                 false,
                 [](auto& f) { f.didTapSave("Milk", "2"); },
                 [](auto& t) { t.respond(422, R"({"error":"The name can be at most 200 characters."})"); },
                 {kPutUnchanged},
                 {},
                 "The name can be at most 200 characters."},
        EditCase{"DeleteAnswered204",
                 false,
                 [](auto& f) { f.didTapDelete(); },
                 [](auto& t) { t.respond(204); },
                 {"DELETE /groceries/g-1"},
                 {"didFinishEditItem"}},
        EditCase{"DeleteAnswered200",
                 false,
                 [](auto& f) { f.didTapDelete(); },
                 [](auto& t) { t.respond(200); },
                 {"DELETE /groceries/g-1"},
                 {"didFinishEditItem"}},
        EditCase{"DeleteAnswered404",
                 false,
                 [](auto& f) { f.didTapDelete(); },
                 [](auto& t) { t.respond(404); },
                 {"DELETE /groceries/g-1"},
                 {},
                 "?"},
        // Another member deleted the item: a save says so in the service's words; a delete has
        // what it asked for and closes the form.
        EditCase{"UpdateOfAnItemAnotherMemberDeleted",
                 false,
                 [](auto& f) { f.didTapSave("Milk", "2"); },
                 [](auto& t) { t.respond(404, R"({"error":"That item is no longer on the list."})"); },
                 {kPutUnchanged},
                 {},
                 "That item is no longer on the list."},
        EditCase{"DeleteOfAnItemAnotherMemberDeleted",
                 false,
                 [](auto& f) { f.didTapDelete(); },
                 [](auto& t) { t.respond(404, R"({"error":"That item is no longer on the list."})"); },
                 {"DELETE /groceries/g-1"},
                 {"didFinishEditItem"}},
        EditCase{"Cancelled", false, [](auto& f) { f.didTapCancel(); }, [](auto&) {}, {}, {"didFinishEditItem"}}),
    testing::CaseName{});

TEST_F(GroceryItemFormTest, AnEmptyQuantityIsShownEmpty) {
  openEdit(false, "");
  // Compared with a two-field model, so the refusal takes its default.
  EXPECT_EQ(editFactory->views.at(0)->renders.last(), (EditGroceryItemViewModel{"Milk", ""}));
}

// hold() makes the next request wait until resolved, so the second tap lands while the first save
// is still running and is dropped, not queued. The 500 then shows a refusal with the status code
// and finishes nothing.
TEST_F(GroceryItemFormTest, AddSendsOneSaveAtATime) {
  auto form = openAdd();
  auto first = transport().hold();
  form->didTapSave("Milk", "");
  form->didTapSave("Milk", "");
  settle();
  EXPECT_EQ(transport().requestCount(), 1u);
  first->resolve(HttpResponse(500));
  settle();
  EXPECT_TRUE(log->empty());
  const auto& renders = addFactory->views.at(0)->renders;
  EXPECT_EQ(renders.last().errorMessage, "Couldn't add the item (500).");
  // Once the refused save is over, the user can try again; saving again takes the refusal away.
  auto second = transport().hold();
  // A new tap clears the old refusal in a render before its answer arrives.
  form->didTapSave("Milk", "");
  settle();
  EXPECT_EQ(renders.last().errorMessage, std::nullopt);
  second->resolve(HttpResponse(201));
  settle();
  EXPECT_EQ(transport().requestCount(), 2u);
  EXPECT_EQ(*log, std::vector<std::string>{"didFinishAddItem"});
}

// A save and a delete may run side by side, each once at a time; a delete the user asked for is
// never dropped, and a save that lands first leaves the closing to it.
TEST_F(GroceryItemFormTest, EditRunsOneSaveAndOneDeleteAtATime) {
  // The two holds are taken by requests in the order they are sent: the PUT, then the DELETE. The
  // repeated taps are dropped because each action already has one running, so only quantity "3" is
  // sent. The save's 200 does not finish the form while the delete runs, and the delete is not
  // cancelled; its 204 then finishes the form once.
  auto form = openEdit();
  auto save = transport().hold();
  auto remove = transport().hold();
  form->didTapSave("Milk", "3");
  form->didTapDelete();
  form->didTapSave("Milk", "4");
  form->didTapDelete();
  settle();
  EXPECT_EQ(requests(),
            (std::vector<std::string>{R"(PUT /groceries/g-1 {"name":"Milk","quantity":"3","checked":false})",
                                      "DELETE /groceries/g-1"}));
  save->resolve(HttpResponse(200));
  settle();
  EXPECT_TRUE(log->empty());
  EXPECT_FALSE(remove->wasCancelled());
  remove->resolve(HttpResponse(204));
  settle();
  EXPECT_EQ(*log, std::vector<std::string>{"didFinishEditItem"});
}

// While a delete runs, a refused save says nothing: the delete decides. A refused delete is told.
TEST_F(GroceryItemFormTest, ADeleteBeatsARefusedSaveAndItsOwnRefusalIsTold) {
  auto form = openEdit();
  auto save = transport().hold();
  auto remove = transport().hold();
  form->didTapSave("Milk", "3");
  form->didTapDelete();
  settle();
  save->resolve(HttpResponse(422, {}, R"({"error":"No room left."})"));
  settle();
  const auto& renders = editFactory->views.at(0)->renders;
  EXPECT_EQ(renders.last().errorMessage, std::nullopt);
  remove->resolve(HttpResponse(422, {}, R"({"error":"That item is in use."})"));
  settle();
  // A refused delete leaves the form's content as it was.
  EXPECT_EQ(renders.last().errorMessage, "That item is in use.");
  EXPECT_EQ(renders.last().name, "Milk");
  EXPECT_TRUE(log->empty());
}

TEST_F(GroceryItemFormTest, AFormDetachedWhileItsRequestRunsStaysSilent) {
  // Each pass opens a new form, so the router unmounted is that pass's form. Unmounting cancels
  // the held request, and a response arriving after that still finishes nothing.
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edit" : "add");
    auto held = transport().hold();
    if (edit) {
      openEdit()->didTapDelete();
    } else {
      openAdd()->didTapSave("Milk", "");
    }
    settle();
    unmount(*router);
    settle();
    EXPECT_TRUE(held->wasCancelled());
    held->resolve(HttpResponse(200));
    settle();
    EXPECT_TRUE(log->empty());
  }
}

// After the fixture drops its only reference, neither the cancel nor the successful save logs
// anything, so the form must not keep the listener alive.
TEST_F(GroceryItemFormTest, AFormThatLostItsListenerFinishesIntoNothing) {
  auto form = openAdd();
  listener.reset();
  form->didTapCancel();
  // Scripted before the save tap, since the tap sends at once.
  transport().respond(201);
  form->didTapSave("Milk", "");
  settle();
  EXPECT_TRUE(log->empty());
}

}  // namespace
}  // namespace pelmora
