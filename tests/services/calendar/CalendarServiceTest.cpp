/*
 * Checks CalendarService through a table of operations plus targeted tests. operations() lists,
 * for each call, its method, path, expected body, accepted statuses and refusal texts.
 * testing::withSharedRefusals extends that table and testing::expectStatusTable checks it. The
 * remaining tests cover decoding of fetched events, how upcoming treats refusals, its local-time
 * query, percent-encoding of ids, and the event that add and update yield.
 */
#include "services/calendar/CalendarService.h"

#include "platform/http/HttpError.h"
#include "platform/json/JsonError.h"
#include "services/api/ServiceError.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"
#include "tests/support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using testing::failureOf;
using testing::FakeApiClient;
using testing::runMain;

constexpr const char* kEventBody = R"({"id":"e1","title":"Dinner","date":"2024-03-05","time":"19:00","notes":"n"})";

using Operation = testing::ServiceOperation<CalendarService>;

// These overloads turn value-returning tasks into Task<void>, so every operation lambda in the
// table has one type.
Task<void> discard(Task<std::vector<CalendarEvent>> task) { (void)co_await std::move(task); }
Task<void> discard(Task<std::optional<CalendarEvent>> task) { (void)co_await std::move(task); }

std::vector<Operation> operations() {
  // Each row holds a name, the call, its method, its path, the expected body (nullopt for none),
  // the statuses it accepts, and refusal statuses paired with their texts.
  return {
      {"fetch",
       [](CalendarService& s) { return discard(s.fetch()); },
       HttpMethod::Get,
       "/events",
       std::nullopt,
       {200},
       {{500, "Couldn't load your calendar (500)."}, {204, "Couldn't load your calendar (204)."}}},
      {"event",
       [](CalendarService& s) { return discard(s.event("e1")); },
       HttpMethod::Get,
       "/events/e1",
       std::nullopt,
       {200},
       {{500, "Couldn't load the event (500)."}}},
      {"add",
       [](CalendarService& s) { return testing::ended(s.add("Picnic", "2024-03-05", "", "")); },
       HttpMethod::Post,
       "/events",
       R"({"title":"Picnic","date":"2024-03-05","time":"","notes":""})",
       {201, 200},
       {{204, "Couldn't save the event (204)."}}},
      {"update",
       [](CalendarService& s) { return testing::ended(s.update("e1", "Dinner", "2024-03-05", "19:00", "n")); },
       HttpMethod::Put,
       "/events/e1",
       R"({"title":"Dinner","date":"2024-03-05","time":"19:00","notes":"n"})",
       {200},
       {{201, "Couldn't save the event (201)."}, {204, "Couldn't save the event (204)."}}},
      {"deleteEvent",
       [](CalendarService& s) { return s.deleteEvent("e1"); },
       HttpMethod::Delete,
       "/events/e1",
       std::nullopt,
       {204, 200},
       {{404, "Couldn't delete the event (404)."}}},
  };
}

TEST(CalendarServiceTest, EachOperationSendsItsRequestAndAcceptsOnlyItsStatuses) {
  std::vector<Operation> rows = testing::withSharedRefusals(operations());
  testing::expectStatusTable<CalendarService>(rows, [](const Operation& op) {
    // The listing call gets a JSON array; every other operation gets one event object.
    return op.method == HttpMethod::Get && op.path == "/events" ? std::string("[]") : std::string(kEventBody);
  });
}

TEST(CalendarServiceTest, FetchKeepsTheServersOrderAndDefaultsTimeAndNotes) {
  FakeApiClient api;
  CalendarService service(api);
  api.transport().respond(
      200, R"([{"id":"e2","title":"B","date":"2024-03-09","extra":[1]},)" + std::string(kEventBody) + "]");
  // Missing time and notes default to "", unknown keys are ignored, and the server's order is
  // kept.
  EXPECT_EQ(runMain(service.fetch()), (std::vector<CalendarEvent>{{"e2", "B", "2024-03-09", "", ""},
                                                                  {"e1", "Dinner", "2024-03-05", "19:00", "n"}}));

  // Each body fails a different way: a missing date, a null time, or an object where an array
  // belongs.
  for (std::string body : {R"([{"id":"e1","title":"A"}])", R"([{"id":"e1","title":"A","date":"d","time":null}])",
                           R"({"id":"e1","title":"A","date":"d"})"}) {
    api.transport().respond(200, body);
    EXPECT_THROW(runMain(service.fetch()), JsonError) << body;
  }
}

TEST(CalendarServiceTest, UpcomingTurnsOnlyRefusalsIntoAnEmptyList) {
  FakeApiClient api;
  CalendarService service(api);
  api.transport()
      .respond(200, "[" + std::string(kEventBody) + "]")
      .respond(500)
      .respond(404)
      .respond(401)
      .respond(200, "[]");
  // The loop below meets 500, 404 and 401, all of which become an empty list, and then a real
  // empty answer.
  EXPECT_EQ(runMain(service.upcoming()).size(), 1u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(runMain(service.upcoming()).empty());
  // The from value depends on the clock, so only the prefix is compared; rfind at position 0 tests
  // a prefix.
  EXPECT_EQ(api.transport().request(0).url.rfind(api.url("/events?upcoming=1&from="), 0), 0u);

  // Unreadable bodies and transport failures still throw; only refusals are swallowed.
  api.transport().respond(200, "{}");
  EXPECT_THROW(runMain(service.upcoming()), JsonError);
  api.transport().failTransport();
  EXPECT_THROW(runMain(service.upcoming()), HttpError);
}

TEST(CalendarServiceTest, AnUnknownEventIsNothingAndIdsStayOneSegment) {
  FakeApiClient api;
  CalendarService service(api);
  // The answers go, in order, to event, event, deleteEvent and update.
  api.transport().respond(404, "not json").respond(200, kEventBody).respond(204).respond(200);
  // A 404 means the event does not exist and yields nullopt; its body is never read.
  EXPECT_EQ(runMain(service.event("e1")), std::nullopt);
  EXPECT_EQ(runMain(service.event("../household")), CalendarEvent("e1", "Dinner", "2024-03-05", "19:00", "n"));
  runMain(service.deleteEvent("e1?all=1"));
  runMain(service.update("..", "t", "d", "", ""));
  EXPECT_EQ(api.transport().request(1).url, api.url("/events/..%2Fhousehold"));
  EXPECT_EQ(api.transport().request(2).url, api.url("/events/e1%3Fall%3D1"));
  // Ids are percent-encoded so slash, ?, = and dots stay inside one path segment; ".." becomes
  // %2E%2E.
  EXPECT_EQ(api.transport().request(3).url, api.url("/events/%2E%2E"));
}

// An add's and a change's answer carry the event as the service stored it: that event, with the id
// and the state the service gave it, is what they yield. An answer with only a status still counts
// as kept, and yields the event as sent, naming no state.
TEST(CalendarServiceTest, AnAddOrAChangeYieldsTheEventTheServiceStored) {
  FakeApiClient api;
  CalendarService service(api);
  const std::string stored =
      R"({"id":"e7","title":"Dinner","date":"2024-03-06","time":"20:00","notes":"","version":9})";
  const CalendarEvent kept("e7", "Dinner", "2024-03-06", "20:00", "", 9);
  // Four answers: add 201 with the stored event, update 200 with it, add 201 with no body, update
  // 200 with a body that is not JSON.
  api.transport().respond(201, stored).respond(200, stored).respond(201).respond(200, "not json");
  // The title sent was " Dinner "; the result carries the server's "Dinner", its id and version 9.
  EXPECT_EQ(runMain(service.add(" Dinner ", "2024-03-06", "20:00", "")), kept);
  EXPECT_EQ(runMain(service.update("e7", " Dinner ", "2024-03-06", "20:00", "", 3)), kept);
  // With no body, the event comes back as sent, with an empty id.
  EXPECT_EQ(runMain(service.add("Picnic", "2024-03-05", "", "")), CalendarEvent("", "Picnic", "2024-03-05", "", ""));
  // A body that is not JSON also yields the event as sent, with state 0 rather than the 4 passed
  // in.
  EXPECT_EQ(runMain(service.update("e1", "Dinner", "2024-03-05", "19:00", "n", 4)),
            CalendarEvent("e1", "Dinner", "2024-03-05", "19:00", "n", 0));
}

// The service may run in any zone: the member's own local now goes with the request, so the
// service can leave out what is over for them and keep the rest of their day.
TEST(CalendarServiceTest, UpcomingTellsTheServiceTheMembersLocalNow) {
  constexpr std::int64_t kDec14At1942Utc = 1797277320000;  // 2026-12-14 19:42 UTC
  // EST5 is five hours behind UTC, so 19:42 becomes 14:42. <+0530>-5:30 is five and a half hours
  // ahead, so it is 01:12 on the next day. %3A is the encoded colon.
  const struct {
    const char* zone;
    const char* from;
  } cases[] = {
      {"EST5", "2026-12-14T14%3A42"},
      {"<+0530>-5:30", "2026-12-15T01%3A12"},
      {"PST8", "2026-12-14T11%3A42"},
      {"UTC0", "2026-12-14T19%3A42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    // The case's zone applies only for this iteration.
    testing::ZoneGuard zone(c.zone);
    FakeApiClient api;
    // A fixed clock makes the from value predictable.
    CalendarService service(api, std::make_shared<TestClock>(kDec14At1942Utc));
    api.transport().respond(200, "[]");
    runMain(service.upcoming());
    EXPECT_EQ(api.transport().request(0).url, api.url(std::string("/events?upcoming=1&from=") + c.from));
  }
}

}  // namespace
}  // namespace pelmora
