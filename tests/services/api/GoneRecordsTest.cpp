#include "platform/async/MainExecutor.h"
#include "services/api/ServiceError.h"
#include "services/calendar/CalendarService.h"
#include "services/groceries/GroceriesService.h"
#include "services/location/RealLocationService.h"
#include "tests/services/location/LocationFakes.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::runMain;
using testing::ScriptedApiClient;

// The services over one scripted client, as the signed-in user has them.
struct Services {
  std::shared_ptr<ScriptedApiClient> api = std::make_shared<ScriptedApiClient>();
  GroceriesService groceries{api};
  CalendarService calendar{api};
  RealLocationService places{std::make_shared<testing::RecordingLocationController>(), api, MainExecutor::immediate()};
};

Task<void> openEvent(CalendarService& calendar, std::string id) {
  std::optional<CalendarEvent> event = co_await calendar.event(std::move(id));
  (void)event;
}

struct Case {
  std::string name;
  std::function<Task<void>(Services&)> call;
  std::string body;
  // What the user is told; nothing when the operation succeeds.
  std::optional<std::string> told;
  bool gone = false;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

constexpr const char* kItemGone = R"({"error":"That item is no longer on the list."})";
constexpr const char* kEventGone = R"({"error":"That event no longer exists."})";
constexpr const char* kPlaceGone = R"({"error":"That place no longer exists."})";

class GoneRecordsTest : public ::testing::TestWithParam<Case> {};

// Another member deleted the record first. Deleting it again gives the user what they asked for;
// changing or opening it is told in the service's words as gone, so the screen shows what is there
// now instead of offering to try again. A bare 404 (no words of the service) stays a failure.
TEST_P(GoneRecordsTest, ARecordAnotherMemberDeletedIsGone) {
  const Case& c = GetParam();
  testing::VirtualTime time;
  Services services;
  // The places reload after every edit.
  services.api->transport().respond(404, c.body).respond(200, "[]");
  try {
    runMain(c.call(services));
    EXPECT_FALSE(c.told) << "succeeded";
  } catch (const ServiceError& error) {
    EXPECT_EQ(std::optional<std::string>(error.what()), c.told);
    EXPECT_EQ(error.gone(), c.gone);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoneRecordsTest,
    ::testing::Values(
        Case{"deleteItem", [](Services& s) { return s.groceries.deleteItem("g-1"); }, kItemGone, std::nullopt},
        Case{"deleteEvent", [](Services& s) { return s.calendar.deleteEvent("e-1"); }, kEventGone, std::nullopt},
        Case{"deletePlace", [](Services& s) { return s.places.deletePlace("p-1"); }, kPlaceGone, std::nullopt},
        Case{"updateItem", [](Services& s) { return testing::ended(s.groceries.update("g-1", "Milk", "", true)); },
             kItemGone, "That item is no longer on the list.", true},
        Case{"updateEvent",
             [](Services& s) { return testing::ended(s.calendar.update("e-1", "Dentist", "2026-03-05", "", "")); },
             kEventGone, "That event no longer exists.", true},
        Case{"openEvent", [](Services& s) { return openEvent(s.calendar, "e-1"); }, kEventGone,
             "That event no longer exists.", true},
        Case{"updatePlace",
             [](Services& s) { return testing::ended(s.places.updatePlace("p-1", "Home", std::nullopt, 1, 2, 150)); },
             kPlaceGone, "That place no longer exists.", true},
        Case{"bareDeleteItem", [](Services& s) { return s.groceries.deleteItem("g-1"); }, "",
             "Couldn't delete the item (404)."},
        Case{"bareDeleteEvent", [](Services& s) { return s.calendar.deleteEvent("e-1"); }, "",
             "Couldn't delete the event (404)."}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace pelmora
