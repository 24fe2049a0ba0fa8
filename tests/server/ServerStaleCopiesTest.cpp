#include "features/planner/calendar/CalendarBuilder.h"
#include "features/planner/groceries/GroceriesBuilder.h"
#include "platform/async/MainExecutor.h"
#include "ribs/ActiveHelpers.h"
#include "services/api/ApiClients.h"
#include "services/api/ServiceError.h"
#include "services/calendar/CalendarService.h"
#include "services/groceries/GroceriesService.h"
#include "services/location/RealLocationService.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/calendar/CalendarFakes.h"
#include "tests/features/planner/groceries/GroceriesFakes.h"
#include "tests/server/ServerHarness.h"
#include "tests/services/location/LocationFakes.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/LoopbackMemberApi.h"
#include "tests/support/NamedCase.h"
#include "tests/support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using testing::LoopbackMemberApi;
using testing::refusalOf;
using testing::runMain;

// The three clients of one member's program.
struct Member {
  explicit Member(std::shared_ptr<LoopbackMemberApi> api)
      : api(std::move(api)),
        groceries(this->api),
        calendar(this->api, std::make_shared<SystemClock>()),
        places(std::make_shared<testing::RecordingLocationController>(), this->api, MainExecutor::immediate()) {}

  std::shared_ptr<LoopbackMemberApi> api;
  GroceriesService groceries;
  CalendarService calendar;
  RealLocationService places;
};

// Sam and Noor, two members of one household, each with their own program.
class Household {
 public:
  Household() {
    testing::Json sam = server.api().signUp("sam@example.com", "Sam");
    testing::Json noor = server.api().signUp("noor@example.com", "Noor");
    std::string code =
        server.api().call("POST", "/household/invitations", sam.at("accessToken")).json().at("code").get<std::string>();
    EXPECT_EQ(server.api()
                  .call("POST", "/household/invitations/accept", noor.at("accessToken"), testing::Json{{"code", code}})
                  .status,
              200);
    samToken = sam.at("accessToken").get<std::string>();
    samApi = std::make_shared<LoopbackMemberApi>(server.baseUrl(), samToken);
    noorApi = std::make_shared<LoopbackMemberApi>(server.baseUrl(), noor.at("accessToken").get<std::string>());
    sam_ = std::make_unique<Member>(samApi);
    noor_ = std::make_unique<Member>(noorApi);
  }

  testing::ServerHarness server;
  std::string samToken;
  std::shared_ptr<LoopbackMemberApi> samApi;
  std::shared_ptr<LoopbackMemberApi> noorApi;
  Member& sam() { return *sam_; }
  Member& noor() { return *noor_; }

 private:
  std::unique_ptr<Member> sam_;
  std::unique_ptr<Member> noor_;
};

// A record as one member's program last read it: its id, what it is called and its state.
struct Copy {
  std::string id;
  std::string name;
  std::int64_t version = 0;
};

// What the table does with one kind of record, through the member's real client.
struct Kind {
  std::string name;
  std::function<Task<void>(Member&)> add;
  std::function<Task<Copy>(Member&)> read;
  // Renames the record from `seen`, naming `seen.version` (0: no state).
  std::function<Task<void>(Member&, Copy seen, std::string name)> rename;
  std::function<Task<void>(Member&, Copy seen)> remove;
  std::string refusal;  // the service's words for a copy it has changed since
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

Task<Copy> readItem(Member& member) {
  std::vector<GroceryItem> items = co_await member.groceries.fetch();
  if (items.empty()) co_return Copy{};
  co_return Copy{items.front().id, items.front().name, items.front().version};
}

Task<Copy> readEvent(Member& member) {
  std::vector<CalendarEvent> events = co_await member.calendar.fetch();
  if (events.empty()) co_return Copy{};
  co_return Copy{events.front().id, events.front().title, events.front().version};
}

Task<Copy> readPlace(Member& member) {
  co_await member.places.refreshPlaces();
  std::vector<Place> places = co_await member.places.places().first();
  if (places.empty()) co_return Copy{};
  co_return Copy{places.front().id, places.front().name, places.front().version};
}

const Kind kItems{
    "items",
    [](Member& m) { return m.groceries.add("Eggs", "12"); },
    readItem,
    [](Member& m, Copy seen, std::string name) {
      return testing::ended(m.groceries.update(seen.id, name, "6", false, seen.version));
    },
    [](Member& m, Copy seen) { return m.groceries.deleteItem(seen.id, seen.version); },
    "Someone changed this item since you opened it.",
};

const Kind kEvents{
    "events",
    [](Member& m) { return testing::ended(m.calendar.add("Dentist", "2026-03-05", "09:30", "")); },
    readEvent,
    [](Member& m, Copy seen, std::string name) {
      return testing::ended(m.calendar.update(seen.id, name, "2026-03-05", "10:00", "", seen.version));
    },
    [](Member& m, Copy seen) { return m.calendar.deleteEvent(seen.id, seen.version); },
    "Someone changed this event since you opened it.",
};

const Kind kPlaces{
    "places",
    [](Member& m) { return testing::ended(m.places.createPlace("School", std::nullopt, 51.5, -0.12, 150)); },
    readPlace,
    [](Member& m, Copy seen, std::string name) {
      return testing::ended(m.places.updatePlace(seen.id, name, std::nullopt, 51.5, -0.12, 200, seen.version));
    },
    [](Member& m, Copy seen) { return m.places.deletePlace(seen.id, seen.version); },
    "Someone changed this place since you opened it.",
};

class ServerStaleCopiesTest : public ::testing::TestWithParam<Kind> {
 protected:
  Household home;
};

// Sam opens the record, Noor changes it a minute later, then Sam's change and Sam's delete, made
// from the copy Sam opened, are refused in the service's words; Noor's change is kept. Read again,
// Sam's copy names the state Noor left, and the same change then goes through on purpose.
TEST_P(ServerStaleCopiesTest, AChangeFromAnOlderCopyIsRefusedAndTheNewerKept) {
  const Kind& kind = GetParam();
  runMain(kind.add(home.sam()));
  const Copy samSaw = runMain(kind.read(home.sam()));
  ASSERT_GT(samSaw.version, 0) << "the service names no state";

  const Copy noorSaw = runMain(kind.read(home.noor()));
  EXPECT_FALSE(refusalOf(kind.rename(home.noor(), noorSaw, "By Noor")));

  std::optional<ServiceError> refused = refusalOf(kind.rename(home.sam(), samSaw, "By Sam"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(std::string(refused->what()), kind.refusal);
  EXPECT_TRUE(refused->changed());
  EXPECT_EQ(runMain(kind.read(home.sam())).name, "By Noor");

  refused = refusalOf(kind.remove(home.sam(), samSaw));
  ASSERT_TRUE(refused);
  EXPECT_EQ(std::string(refused->what()), kind.refusal);
  EXPECT_EQ(runMain(kind.read(home.noor())).name, "By Noor");

  const Copy samNow = runMain(kind.read(home.sam()));
  EXPECT_GT(samNow.version, samSaw.version);
  EXPECT_FALSE(refusalOf(kind.rename(home.sam(), samNow, "By Sam")));
  EXPECT_EQ(runMain(kind.read(home.noor())).name, "By Sam");
  // What is gone stays a success to delete, whatever state the copy names.
  const Copy last = runMain(kind.read(home.noor()));
  EXPECT_FALSE(refusalOf(kind.remove(home.noor(), last)));
  EXPECT_FALSE(refusalOf(kind.remove(home.sam(), samNow)));
  EXPECT_EQ(runMain(kind.read(home.sam())).id, "");
}

// A program that names no state is served as before: the later whole record wins.
TEST_P(ServerStaleCopiesTest, ARequestNamingNoStateIsServedAsBefore) {
  const Kind& kind = GetParam();
  runMain(kind.add(home.sam()));
  Copy samSaw = runMain(kind.read(home.sam()));
  EXPECT_FALSE(refusalOf(kind.rename(home.noor(), runMain(kind.read(home.noor())), "By Noor")));

  samSaw.version = 0;
  EXPECT_FALSE(refusalOf(kind.rename(home.sam(), samSaw, "By Sam")));
  EXPECT_EQ(runMain(kind.read(home.noor())).name, "By Sam");
  EXPECT_FALSE(refusalOf(kind.remove(home.sam(), samSaw)));
  EXPECT_EQ(runMain(kind.read(home.noor())).id, "");
}

// A state that is no whole number is refused as such, never read as none: a client that meant to
// name a state must not have its change served as if it named none.
TEST(ServerStaleStatesTest, AStateThatIsNoNumberIsRefused) {
  Household home;
  runMain(home.sam().groceries.add("Eggs", "12"));
  const Copy seen = runMain(readItem(home.sam()));
  testing::ApiCaller& api = home.server.api();
  EXPECT_EQ(api.call("DELETE", "/groceries/" + seen.id + "?version=one", home.samToken).status, 400);
  EXPECT_EQ(api.call("DELETE", "/groceries/" + seen.id + "?version=", home.samToken).status, 400);
  EXPECT_EQ(api.call("PUT", "/groceries/" + seen.id, home.samToken,
                     testing::Json{{"name", "Eggs"}, {"quantity", "6"}, {"checked", false}, {"version", "1"}})
                .status,
            422);
  EXPECT_EQ(runMain(readItem(home.sam())).version, seen.version);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ServerStaleCopiesTest, ::testing::Values(kItems, kEvents, kPlaces),
                         [](const ::testing::TestParamInfo<Kind>& info) { return info.param.name; });

class HostListener final : public GroceriesListener {};
class CalendarHost final : public CalendarListener {};

// The grocery tab of Noor's program over the real service, with Sam's program beside it.
class StaleGroceryListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runMain(home.sam().groceries.add("Eggs", "12"));
    router = GroceriesBuilder(std::make_shared<testing::FakeGroceriesDependency>(factory, home.noorApi))
                 .build(std::make_shared<HostListener>());
    mount(*router);
    ASSERT_TRUE(shows("[Eggs 12]"));
  }
  void TearDown() override { unmount(*router); }

  testing::FakeGroceriesView& view() { return *factory->views.at(0); }
  bool shows(const std::string& text) {
    return testing::pumpUntil(
        [&] { return view().renders.count() > 0 && testing::describe(view().renders.last()) == text; });
  }
  std::string eggsId() { return view().renders.last().items.at(0).id; }

  Household home;
  std::shared_ptr<testing::FakeGroceriesViewFactory> factory =
      std::make_shared<testing::FakeGroceriesViewFactory>(testing::makeCallLog());
  std::shared_ptr<GroceriesRouting> router;
};

// Sam renames "Eggs" after Noor's list was read; Noor ticks Eggs' box on that list. The tick is
// made on the item as it is now: the service and Noor's list hold Sam's rename, checked.
TEST_F(StaleGroceryListTest, ACheckFromAnOlderListIsMadeOnTheItemAsItIsNow) {
  const Copy samSaw = runMain(readItem(home.sam()));
  EXPECT_FALSE(
      refusalOf(testing::ended(home.sam().groceries.update(samSaw.id, "Eggs free range", "6", false, samSaw.version))));

  view().requireDelegate()->didToggleItem(eggsId());
  ASSERT_TRUE(shows("[Eggs free range 6 ✓]"));
  std::vector<GroceryItem> held = runMain(home.sam().groceries.fetch());
  ASSERT_EQ(held.size(), 1U);
  EXPECT_EQ(held[0].name, "Eggs free range");
  EXPECT_EQ(held[0].quantity, "6");
  EXPECT_TRUE(held[0].checked);
  // Unticked from the list as it shows now, with nobody in between.
  view().requireDelegate()->didToggleItem(eggsId());
  ASSERT_TRUE(testing::pumpUntil([&] {
    testing::Answer held = home.server.api().call("GET", "/groceries", home.samToken);
    return held.status == 200 && held.json().at(0).at("checked") == false;
  }));
  EXPECT_EQ(testing::describe(view().renders.last()), "[Eggs free range 6]");
}

// Noor opens Eggs' form, Sam renames Eggs meanwhile: Noor's Save is refused in the service's words
// with what the item now holds, the form keeps what Noor typed, and a second Save goes through.
// Both changed both texts, so Noor's are written over Sam's and the line names them first.
TEST_F(StaleGroceryListTest, AFormOpenedBeforeAnotherChangeTellsAndASecondSaveGoesThrough) {
  view().requireDelegate()->didTapItem(eggsId());
  auto& form = *factory->editForms->views.at(0);
  const Copy samSaw = runMain(readItem(home.sam()));
  EXPECT_FALSE(
      refusalOf(testing::ended(home.sam().groceries.update(samSaw.id, "Eggs free range", "6", true, samSaw.version))));

  form.requireDelegate()->didTapSave("Brown eggs", "10");
  ASSERT_TRUE(testing::pumpUntil([&] { return form.renders.count() > 0 && form.renders.last().errorMessage; }));
  EXPECT_EQ(*form.renders.last().errorMessage,
            "Someone changed this item since you opened it. It now reads \u201c"
            "Eggs free range\u201d, 6, checked off. Save again to write your name over theirs and your "
            "quantity over theirs; everything else stays as it now reads.");
  EXPECT_EQ(runMain(readItem(home.sam())).name, "Eggs free range");

  form.requireDelegate()->didTapSave("Brown eggs", "10");
  // The second Save keeps Sam's check: the form changes only what it shows.
  ASSERT_TRUE(shows("[Brown eggs 10 ✓]"));
}

// Noor opens the dentist's form, Sam moves the dentist meanwhile: Noor's Save is refused with what
// the event now holds and what a second Save writes; it keeps Noor's title on Sam's new time. A Delete from a form
// opened before Sam's change is refused the same way, and a second Delete deletes.
TEST(StaleEventFormTest, AFormOpenedBeforeAnotherChangeTellsAndASecondPressGoesThrough) {
  testing::ZoneGuard zone("UTC0");
  Household home;
  runMain(home.sam().calendar.add("Dentist", "2024-03-05", "09:30", ""));
  auto factory = std::make_shared<testing::FakeCalendarViewFactory>(testing::makeCallLog());
  auto clock = std::make_shared<TestClock>(testing::kTuesdayNoonUtc);
  auto router = CalendarBuilder(std::make_shared<testing::FakeCalendarDependency>(factory, home.noorApi, clock))
                    .build(std::make_shared<CalendarHost>());
  mount(*router);
  auto& view = *factory->views.at(0);
  auto shows = [&](const std::string& text) {
    return testing::pumpUntil(
        [&] { return view.renders.count() > 0 && testing::describe(view.renders.last()) == text; });
  };
  ASSERT_TRUE(shows("[Dentist Mar 5 9:30 AM]"));
  const std::string id = view.renders.last().events.at(0).id;
  auto moveBySam = [&](const std::string& time) {
    const Copy seen = runMain(readEvent(home.sam()));
    EXPECT_FALSE(
        refusalOf(testing::ended(home.sam().calendar.update(id, "Dentist", "2024-03-06", time, "", seen.version))));
  };

  view.requireDelegate()->didTapEvent(id);
  auto& form = *factory->editForms->views.at(0);
  ASSERT_TRUE(testing::pumpUntil([&] { return form.renders.count() == 1; }));
  moveBySam("11:00");
  form.requireDelegate()->didTapSave("Dentist, bring card", "");
  ASSERT_TRUE(testing::pumpUntil([&] { return form.renders.last().errorMessage.has_value(); }));
  EXPECT_EQ(*form.renders.last().errorMessage,
            "Someone changed this event since you opened it. It now reads \u201c"
            "Dentist\u201d on Wed, Mar 6 2024 at 11:00 AM. Save again to write your title; everything else "
            "stays as it now reads.");
  // The form shows what Save again writes: Noor's title on Sam's day and time.
  EXPECT_EQ(form.renders.last().title, "Dentist, bring card");
  EXPECT_EQ(form.renders.last().day, 6);
  EXPECT_EQ(form.renders.last().hour, 11);
  EXPECT_EQ(runMain(readEvent(home.noor())).name, "Dentist");
  form.requireDelegate()->didTapSave("Dentist, bring card", "");
  ASSERT_TRUE(shows("[Dentist, bring card Mar 6 11:00 AM]"));

  view.requireDelegate()->didTapEvent(id);
  auto& second = *factory->editForms->views.at(1);
  ASSERT_TRUE(testing::pumpUntil([&] { return second.renders.count() == 1; }));
  moveBySam("12:00");
  second.requireDelegate()->didTapDelete();
  second.requireDelegate()->didConfirmDelete();
  ASSERT_TRUE(testing::pumpUntil([&] { return second.renders.last().errorMessage.has_value(); }));
  EXPECT_EQ(*second.renders.last().errorMessage,
            "Someone changed this event since you opened it. It now reads \u201c"
            "Dentist\u201d on Wed, Mar 6 2024 at 12:00 PM. Delete again to delete it anyway.");
  second.requireDelegate()->didConfirmDelete();
  ASSERT_TRUE(shows("[]"));
  unmount(*router);
}

// One road after a "changed since" refusal. Noor opens the record's form; Sam then changes it from
// his program; Noor saves her own change and is refused, and then either saves again (with what the
// form shows, as the view sends it) or closes the form. What the service holds at the end is what
// both meant: Sam's change where Noor left a field, Noor's where she changed it.
struct SaveAgainCase {
  const char* name;
  bool event;  // the event form (title, notes) or the item form (name, quantity)
  std::pair<std::string, std::string> sam;
  std::pair<std::string, std::string> noor;
  bool closes;       // Noor presses Cancel (Escape) in place of Save again
  std::string line;  // what the refusal says Save again writes
  std::pair<std::string, std::string> held;
};
void PrintTo(const SaveAgainCase& c, std::ostream* out) { *out << c.name; }

class SaveAgainTest : public ::testing::TestWithParam<SaveAgainCase> {};

TEST_P(SaveAgainTest, KeepsWhatEachMemberChanged) {
  testing::ZoneGuard zone("UTC0");
  const SaveAgainCase& c = GetParam();
  Household home;
  auto log = testing::makeCallLog();
  auto clock = std::make_shared<TestClock>(testing::kTuesdayNoonUtc);
  auto events = std::make_shared<testing::FakeCalendarViewFactory>(log);
  auto items = std::make_shared<testing::FakeGroceriesViewFactory>(log);
  std::shared_ptr<ViewableRouting> router;
  if (c.event) {
    runMain(home.sam().calendar.add("Dentist", "2024-03-05", "09:30", "Bring card"));
    router = CalendarBuilder(std::make_shared<testing::FakeCalendarDependency>(events, home.noorApi, clock))
                 .build(std::make_shared<CalendarHost>());
  } else {
    runMain(home.sam().groceries.add("Eggs", "12"));
    router = GroceriesBuilder(std::make_shared<testing::FakeGroceriesDependency>(items, home.noorApi))
                 .build(std::make_shared<HostListener>());
  }
  mount(*router);
  auto held = [&] {
    if (c.event) {
      std::vector<CalendarEvent> all = runMain(home.sam().calendar.fetch());
      return all.empty() ? std::pair<std::string, std::string>{} : std::pair{all[0].title, all[0].notes};
    }
    std::vector<GroceryItem> all = runMain(home.sam().groceries.fetch());
    return all.empty() ? std::pair<std::string, std::string>{} : std::pair{all[0].name, all[0].quantity};
  };
  std::string id;
  ASSERT_TRUE(testing::pumpUntil([&] {
    if (c.event && !events->views.empty() && events->views[0]->renders.count() > 0 &&
        !events->views[0]->renders.last().events.empty()) {
      id = events->views[0]->renders.last().events[0].id;
    }
    if (!c.event && !items->views.empty() && items->views[0]->renders.count() > 0 &&
        !items->views[0]->renders.last().items.empty()) {
      id = items->views[0]->renders.last().items[0].id;
    }
    return !id.empty();
  }));

  // The form as the view drives it: Save sends what it shows, Cancel closes it.
  std::function<void(const std::string&, const std::string&)> save;
  std::function<void()> cancel;
  std::function<std::optional<std::string>()> refusal;
  std::function<std::pair<std::string, std::string>()> shown;
  if (c.event) {
    events->views[0]->requireDelegate()->didTapEvent(id);
    auto& form = *events->editForms->views.at(0);
    ASSERT_TRUE(testing::pumpUntil([&] { return form.renders.count() > 0 && !form.renders.last().title.empty(); }));
    save = [&form](const std::string& a, const std::string& b) { form.requireDelegate()->didTapSave(a, b); };
    cancel = [&form] { form.requireDelegate()->didTapCancel(); };
    refusal = [&form] { return form.renders.last().errorMessage; };
    shown = [&form] { return std::pair{form.renders.last().title, form.renders.last().notes}; };
    const CalendarEvent seen = runMain(home.sam().calendar.fetch()).at(0);
    EXPECT_FALSE(refusalOf(testing::ended(
        home.sam().calendar.update(id, c.sam.first, "2024-03-05", "09:30", c.sam.second, seen.version))));
  } else {
    items->views[0]->requireDelegate()->didTapItem(id);
    auto& form = *items->editForms->views.at(0);
    ASSERT_TRUE(testing::pumpUntil([&] { return form.renders.count() > 0; }));
    save = [&form](const std::string& a, const std::string& b) { form.requireDelegate()->didTapSave(a, b); };
    cancel = [&form] { form.requireDelegate()->didTapCancel(); };
    refusal = [&form] { return form.renders.last().errorMessage; };
    shown = [&form] { return std::pair{form.renders.last().name, form.renders.last().quantity}; };
    const Copy seen = runMain(readItem(home.sam()));
    EXPECT_FALSE(
        refusalOf(testing::ended(home.sam().groceries.update(id, c.sam.first, c.sam.second, false, seen.version))));
  }

  save(c.noor.first, c.noor.second);
  ASSERT_TRUE(testing::pumpUntil([&] { return refusal().has_value(); }));
  const std::string line = *refusal();
  const std::size_t again = line.find("Save again");
  ASSERT_NE(again, std::string::npos) << line;
  EXPECT_EQ(line.substr(again), c.line);
  EXPECT_EQ(held(), c.sam) << "the refused save stored nothing";

  const std::string closed = c.event ? "hideEditEvent" : "hideEditItem";
  if (c.closes) {
    cancel();
  } else {
    // The view keeps what Noor typed and takes the merged texts for the rest: what the form shows.
    const auto [first, second] = shown();
    save(first, second);
  }
  ASSERT_TRUE(testing::pumpUntil([&] { return !log->empty() && log->back() == closed; }));
  EXPECT_EQ(held(), c.held);
  unmount(*router);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveAgainTest,
    ::testing::Values(
        SaveAgainCase{"EventTheyRenamedIWroteNotes",
                      true,
                      {"Dentist (Sam)", "Bring card"},
                      {"Dentist", "Bring the new card"},
                      false,
                      "Save again to write your notes; everything else stays as it now reads.",
                      {"Dentist (Sam)", "Bring the new card"}},
        SaveAgainCase{"EventBothRenamed",
                      true,
                      {"Dentist (Sam)", "Bring card"},
                      {"Dentist (Noor)", "Bring card"},
                      false,
                      "Save again to write your title over theirs; everything else stays as it now reads.",
                      {"Dentist (Noor)", "Bring card"}},
        SaveAgainCase{"EventBothWroteNotesTheFieldBothChangedFirst",
                      true,
                      {"Dentist", "Cash only"},
                      {"Dentist at ten", "Card only"},
                      false,
                      "Save again to write your notes over theirs and your title; everything else stays as it "
                      "now reads.",
                      {"Dentist at ten", "Card only"}},
        SaveAgainCase{"EventClosedAfterTheRefusal",
                      true,
                      {"Dentist (Sam)", "Bring card"},
                      {"Dentist", "Bring the new card"},
                      true,
                      "Save again to write your notes; everything else stays as it now reads.",
                      {"Dentist (Sam)", "Bring card"}},
        SaveAgainCase{"ItemTheyChangedTheQuantityIRenamed",
                      false,
                      {"Eggs", "6"},
                      {"Brown eggs", "12"},
                      false,
                      "Save again to write your name; everything else stays as it now reads.",
                      {"Brown eggs", "6"}},
        SaveAgainCase{"ItemClosedAfterTheRefusal",
                      false,
                      {"Eggs", "6"},
                      {"Brown eggs", "12"},
                      true,
                      "Save again to write your name; everything else stays as it now reads.",
                      {"Eggs", "6"}}),
    testing::CaseName{});

}  // namespace
}  // namespace pelmora
