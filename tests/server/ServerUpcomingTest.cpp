/*
 * Checks that GET /events?upcoming=1 chooses events by the caller's local time, passed as from,
 * rather than by the service clock. Six events across three days are created at a fixed moment.
 * Each case then sets the service clock, signs in again and compares the returned titles, in
 * order, with the expected list. Events with no time stay listed through their whole date. When
 * from is missing, unreadable or out of range, the service's own time under UTC decides.
 */
#include "tests/server/ServerHarness.h"

#include "tests/support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

constexpr std::int64_t kDec14At1942Utc = 1797277320000;  // 2026-12-14 19:42 UTC
constexpr std::int64_t kDec15At0100Utc = 1797296400000;  // 2026-12-15 01:00 UTC

// Holds a label for the trace, the service clock in epoch milliseconds, the query suffix, and the
// titles expected in response order.
struct UpcomingCase {
  const char* name;
  std::int64_t serviceNow;
  const char* query;  // after "/events?upcoming=1"
  std::vector<std::string> titles;
};

// The upcoming list holds what is not yet over for the member who asks, in their own local time,
// whatever day it already is (or still is) where the service runs.
TEST(ServerUpcomingTest, ChoosesByTheMembersOwnLocalNow) {
  // Pins the zone to UTC so the service's own local now equals its clock in the fallback cases.
  ZoneGuard zone("UTC0");
  ServerHarness server;
  server.clock().set(kDec14At1942Utc);
  std::string token = server.api().signUp("robin@example.com").at("accessToken");
  const struct {
    const char* title;
    const char* date;
    const char* time;
  } events[] = {
      {"Day before", "2026-12-13", ""}, {"Breakfast", "2026-12-14", "07:00"}, {"Tea", "2026-12-14", "15:00"},
      {"Market", "2026-12-14", ""},     {"Dinner", "2026-12-14", "19:00"},    {"Next morning", "2026-12-15", "08:00"},
  };
  for (const auto& event : events) {
    ASSERT_EQ(server.api()
                  .call("POST", "/events", token,
                        Json{{"title", event.title}, {"date", event.date}, {"time", event.time}, {"notes", ""}})
                  .status,
              201);
  }

  // Worked case: with from at 15:00, Tea at 15:00 is still listed, so an event at that very minute
  // counts as not over. Breakfast at 07:00 is dropped. The fallback cases use the service's 19:42,
  // which drops Tea and Dinner, leaving Market and Next morning. The raw colon and %3A both parse.
  const UpcomingCase cases[] = {
      {"New York at 2:42 PM", kDec14At1942Utc, "&from=2026-12-14T14%3A42", {"Market", "Tea", "Dinner", "Next morning"}},
      {"Kolkata, already the next day", kDec14At1942Utc, "&from=2026-12-15T01%3A12", {"Next morning"}},
      {"Los Angeles while the service is past midnight",
       kDec15At0100Utc,
       "&from=2026-12-14T17%3A00",
       {"Market", "Dinner", "Next morning"}},
      {"an event at this very minute",
       kDec14At1942Utc,
       "&from=2026-12-14T15:00",
       {"Market", "Tea", "Dinner", "Next morning"}},
      {"no local now: the service's own", kDec14At1942Utc, "", {"Market", "Next morning"}},
      {"an unreadable local now: the service's own", kDec14At1942Utc, "&from=2026-12-14", {"Market", "Next morning"}},
      {"a local now out of range", kDec14At1942Utc, "&from=2026-12-14T24%3A00", {"Market", "Next morning"}},
  };
  for (const UpcomingCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.clock().set(c.serviceNow);
    // A fresh sign-in at each moment, so the token is never older than the clock allows.
    token = server.api()
                .call("POST", "/auth/login", "", Json{{"email", "robin@example.com"}, {"password", "correct horse"}})
                .json()
                .at("accessToken");
    Answer answer = server.api().call("GET", std::string("/events?upcoming=1") + c.query, token);
    ASSERT_EQ(answer.status, 200);
    std::vector<std::string> titles;
    for (const Json& event : answer.json()) titles.push_back(event.at("title"));
    EXPECT_EQ(titles, c.titles);
  }
}

}  // namespace
}  // namespace pelmora::testing
