#include "features/planner/groceries/GroceriesBuilder.h"
#include "platform/async/MainExecutor.h"
#include "ribs/ActiveHelpers.h"
#include "server/api/HouseholdStore.h"
#include "server/api/WireIds.h"
#include "services/api/HouseholdScope.h"
#include "services/api/ServiceError.h"
#include "services/budget/BudgetService.h"
#include "services/calendar/CalendarService.h"
#include "services/groceries/GroceriesService.h"
#include "services/household/FamilyService.h"
#include "services/location/RealLocationService.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/groceries/GroceriesFakes.h"
#include "tests/server/ServerHarness.h"
#include "tests/services/location/LocationFakes.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/LoopbackMemberApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using testing::Json;
using testing::LoopbackMemberApi;
using testing::refusalOf;
using testing::runMain;

constexpr const char* kNotMember = "You're no longer a member of this household.";

// One program's clients, over one client of the member's (and so one household shown).
struct Program {
  explicit Program(std::shared_ptr<LoopbackMemberApi> api)
      : api(std::move(api)),
        groceries(this->api),
        calendar(this->api, std::make_shared<SystemClock>()),
        budget(this->api),
        family(this->api),
        places(std::make_shared<testing::RecordingLocationController>(), this->api, MainExecutor::immediate()) {}

  std::shared_ptr<LoopbackMemberApi> api;
  GroceriesService groceries;
  CalendarService calendar;
  BudgetService budget;
  FamilyService family;
  RealLocationService places;
};

// What Noor's program had read of the household on its screens before it changed under her.
struct Seen {
  GroceryItem item;
  CalendarEvent event;
  Place place;
  std::string samId;
};

// How Noor stops belonging to the household her program shows.
enum class Situation {
  Removed,         // Sam, its owner, removes her
  HouseholdGone,   // the household was hers alone, and she joins Kim's from another machine
  MovedElsewhere,  // she joins Kim's household from another machine
};

void PrintTo(Situation situation, std::ostream* out) {
  *out << (situation == Situation::Removed ? "Removed" : situation == Situation::HouseholdGone ? "Gone" : "Moved");
}

// Sam's household with one record of each kind, Kim's beside it, and Noor in the household her
// situation takes from her.
class Households {
 public:
  explicit Households(Situation situation) : situation_(situation) {
    Json sam = server.api().signUp("sam@example.com", "Sam");
    Json kim = server.api().signUp("kim@example.com", "Kim");
    Json noor = server.api().signUp("noor@example.com", "Noor");
    for (const Json* member : {&sam, &kim, &noor}) {
      tokens.push_back(member->at("accessToken").get<std::string>());
      userIds.push_back(*server::parseWireId(server::kIdPrefixUser, member->at("userId").get<std::string>()));
    }
    seen.samId = sam.at("userId").get<std::string>();
    if (situation != Situation::HouseholdGone) join(noorToken(), samToken());
    const std::string& shownToken = situation == Situation::HouseholdGone ? noorToken() : samToken();
    Program owner(std::make_shared<LoopbackMemberApi>(server.baseUrl(), shownToken));
    runMain(owner.groceries.add("Eggs", "12"));
    runMain(owner.calendar.add("Dentist", "2026-03-05", "09:30", ""));
    runMain(owner.places.createPlace("School", std::nullopt, 51.5, -0.12, 150));

    noorApi = std::make_shared<LoopbackMemberApi>(server.baseUrl(), noorToken());
    noorApi->shown = std::make_shared<HouseholdScope>();
    noorProgram = std::make_unique<Program>(noorApi);
    runMain(noorProgram->family.family());
    seen.item = runMain(noorProgram->groceries.fetch()).at(0);
    seen.event = runMain(noorProgram->calendar.fetch()).at(0);
    runMain(noorProgram->places.refreshPlaces());
    seen.place = runMain(noorProgram->places.places().first()).at(0);
    noorId_ = noor.at("userId").get<std::string>();
  }

  // Noor stops belonging to the household her program shows.
  void change() {
    if (situation_ == Situation::Removed) {
      EXPECT_EQ(server.api().call("DELETE", "/household/members/" + noorId_, samToken()).status, 200);
    } else {
      join(noorToken(), kimToken());
    }
  }

  const std::string& samToken() const { return tokens[0]; }
  const std::string& kimToken() const { return tokens[1]; }
  const std::string& noorToken() const { return tokens[2]; }

  // Everything every household holds now: what the members see of their households.
  std::vector<std::int64_t> stored() {
    return server.routes().read([&](server::HouseholdStore& store) {
      std::set<std::int64_t> households;
      for (std::int64_t userId : userIds) households.insert(store.user(userId)->householdId);
      std::vector<std::int64_t> rows;
      for (std::int64_t household : households) {
        for (auto kind : {server::HouseholdRows::Groceries, server::HouseholdRows::Events,
                          server::HouseholdRows::Transactions, server::HouseholdRows::Places})
          rows.push_back(store.rowCount(kind, household));
        rows.push_back(static_cast<std::int64_t>(store.members(household).size()));
        rows.push_back(static_cast<std::int64_t>(std::hash<std::string>{}(store.household(household).name)));
      }
      return rows;
    });
  }

  testing::ServerHarness server;
  std::vector<std::string> tokens;
  std::vector<std::int64_t> userIds;
  std::shared_ptr<LoopbackMemberApi> noorApi;
  std::unique_ptr<Program> noorProgram;
  Seen seen;

 private:
  Situation situation_;
  std::string noorId_;

  // `member` joins the household of `owner` with a code, from a program that names no household.
  void join(const std::string& member, const std::string& owner) {
    std::string code = server.api().call("POST", "/household/invitations", owner).json().at("code");
    EXPECT_EQ(server.api().call("POST", "/household/invitations/accept", member, Json{{"code", code}}).status, 200);
  }
};

// One change Noor's program can send, made from what it had read.
struct Change {
  std::string name;
  std::function<Task<void>(Program&, const Seen&)> send;
  bool stores = false;  // served to a program that names no household, it stores something
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

const std::vector<Change>& changes() {
  static const std::vector<Change> table{
      {"AddItem", [](Program& p, const Seen&) { return p.groceries.add("Noor's late item", "1"); }, true},
      {"EditItem",
       [](Program& p, const Seen& s) {
         return testing::ended(p.groceries.update(s.item.id, "Brown eggs", "6", true, s.item.version));
       }},
      {"DeleteItem", [](Program& p, const Seen& s) { return p.groceries.deleteItem(s.item.id, s.item.version); }},
      {"ClearList", [](Program& p, const Seen&) { return p.groceries.clearAll(); }},
      {"AddEvent",
       [](Program& p, const Seen&) { return testing::ended(p.calendar.add("Swimming", "2026-03-06", "17:00", "")); },
       true},
      {"EditEvent",
       [](Program& p, const Seen& s) {
         return testing::ended(
             p.calendar.update(s.event.id, "Dentist, bring card", "2026-03-05", "09:30", "", s.event.version));
       }},
      {"DeleteEvent", [](Program& p, const Seen& s) { return p.calendar.deleteEvent(s.event.id, s.event.version); }},
      {"AddTransaction",
       [](Program& p, const Seen&) {
         return testing::ended(
             p.budget.create(NewTransaction(1250, "expense", "Groceries", std::nullopt, "2026-03-05", std::nullopt))
                 .first());
       },
       true},
      {"AddPlace",
       [](Program& p, const Seen&) {
         return testing::ended(p.places.createPlace("Pool", std::nullopt, 51.4, -0.1, 100));
       },
       true},
      {"EditPlace",
       [](Program& p, const Seen& s) {
         return testing::ended(
             p.places.updatePlace(s.place.id, "Big school", std::nullopt, 51.5, -0.12, 200, s.place.version));
       }},
      {"DeletePlace", [](Program& p, const Seen& s) { return p.places.deletePlace(s.place.id, s.place.version); }},
      {"RenameHousehold", [](Program& p, const Seen&) { return testing::ended(p.family.rename("Noor's home")); }},
      {"RemoveMember", [](Program& p, const Seen& s) { return testing::ended(p.family.removeMember(s.samId)); }},
      {"ReadList", [](Program& p, const Seen&) { return testing::ended(p.groceries.fetch()); }},
  };
  return table;
}

class ServerHouseholdChangeTest : public ::testing::TestWithParam<std::tuple<Change, Situation>> {};

// Noor's program sends the change after her household changed under it: the service refuses it
// in its own words, every household holds what it held, and the program knows its screens show
// a household that is no longer hers.
TEST_P(ServerHouseholdChangeTest, AChangeForAHouseholdNoLongerHersIsRefusedAndStoresNothing) {
  const auto& [change, situation] = GetParam();
  Households households(situation);
  households.change();
  const std::vector<std::int64_t> before = households.stored();

  std::optional<ServiceError> refused = refusalOf(change.send(*households.noorProgram, households.seen));
  ASSERT_TRUE(refused) << "served";
  EXPECT_EQ(std::string(refused->what()), kNotMember);
  EXPECT_TRUE(refused->notMember());
  EXPECT_EQ(households.stored(), before);
  // A refused change leaves its page to say why; a refused read moves the screens on at once.
  const bool reads = change.name == "ReadList";
  EXPECT_EQ(households.noorApi->shown->state().value(),
            reads ? HouseholdScope::State::Moved : HouseholdScope::State::Stale);
}

// The same change from a program that names no household is served as it always was: in the
// household Noor is in now, or refused for what it is there.
TEST_P(ServerHouseholdChangeTest, TheSameChangeNamingNoHouseholdIsServedAsBefore) {
  const auto& [change, situation] = GetParam();
  Households households(situation);
  households.change();
  households.noorApi->shown = nullptr;
  const std::vector<std::int64_t> before = households.stored();

  std::optional<ServiceError> refused = refusalOf(change.send(*households.noorProgram, households.seen));
  EXPECT_FALSE(refused && refused->notMember());
  if (change.stores) {
    EXPECT_FALSE(refused) << refused->what();
    EXPECT_NE(households.stored(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ServerHouseholdChangeTest,
                         ::testing::Combine(::testing::ValuesIn(changes()),
                                            ::testing::Values(Situation::Removed, Situation::HouseholdGone,
                                                              Situation::MovedElsewhere)),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << std::get<0>(info.param).name;
                           PrintTo(std::get<1>(info.param), &name);
                           return name.str();
                         });

class GroceriesHost final : public GroceriesListener {};

// Noor's grocery tab over the real service, the owner removing her while her add form is open.
TEST(HouseholdChangePageTest, TheFormSaysWhyAndKeepsItsTextAndTheListNeverShowsAnotherHousehold) {
  Households households(Situation::Removed);
  auto factory = std::make_shared<testing::FakeGroceriesViewFactory>(testing::makeCallLog());
  auto router = GroceriesBuilder(std::make_shared<testing::FakeGroceriesDependency>(factory, households.noorApi))
                    .build(std::make_shared<GroceriesHost>());
  mount(*router);
  auto& list = *factory->views.at(0);
  ASSERT_TRUE(testing::pumpUntil([&] { return list.renders.count() > 0 && !list.renders.last().items.empty(); }));
  households.change();
  const std::vector<std::int64_t> before = households.stored();

  list.requireDelegate()->didTapAddItem();
  auto& form = *factory->addForms->views.at(0);
  form.requireDelegate()->didTapSave("Noor's late item", "1");
  ASSERT_TRUE(testing::pumpUntil([&] { return form.renders.count() > 0 && form.renders.last().errorMessage; }));
  EXPECT_EQ(*form.renders.last().errorMessage, kNotMember);
  // The form stays open over the list: what Noor typed is still in its fields.
  EXPECT_EQ(factory->addForms->views.size(), 1U);
  EXPECT_EQ(households.stored(), before);
  EXPECT_EQ(households.noorApi->shown->state().value(), HouseholdScope::State::Stale);

  // Back on the list, it is read again: refused, it says why instead of showing her new
  // household's list, and the screens move on.
  form.requireDelegate()->didTapCancel();
  ASSERT_TRUE(testing::pumpUntil([&] { return list.renders.last().errorMessage.has_value(); }));
  EXPECT_EQ(*list.renders.last().errorMessage, kNotMember);
  for (const GroceriesViewModel& shown : list.renders.models) {
    for (const GroceryRow& row : shown.items) EXPECT_EQ(row.name, "Eggs");
  }
  EXPECT_EQ(households.noorApi->shown->state().value(), HouseholdScope::State::Moved);
  unmount(*router);
}

}  // namespace
}  // namespace pelmora
