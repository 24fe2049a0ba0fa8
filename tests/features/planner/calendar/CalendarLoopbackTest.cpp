/*
 * Runs the calendar tab end to end through a LoopbackMemberApi wired to a FakeHouseholdService,
 * adding, editing and deleting an event through the fake view and form delegates. Requests
 * complete asynchronously, so each step waits with pumpUntil for the newest render to describe as
 * expected before acting again. The test then checks the show/hide order in the shared log and the
 * method and path of each request the fake received.
 */
#include "features/planner/calendar/CalendarBuilder.h"

#include "ribs/ActiveHelpers.h"
#include "tests/support/LoopbackMemberApi.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/calendar/CalendarFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::describe;

// Has no overrides; the builder needs a listener, but this test observes nothing through it.
class HostListener final : public CalendarListener {};

// The calendar tab over the real service and libcurl, against the fake remote service.
TEST(CalendarLoopbackTest, AddEditAndDeleteAnEvent) {
  // Date and time labels depend on the local zone, so the test runs under UTC0 for its whole
  // scope.
  testing::ZoneGuard zone("UTC0");
  testing::FakeHouseholdService fake;
  auto api = std::make_shared<testing::LoopbackMemberApi>(fake);
  // Seeded for the member this API acts as; it renders as "Dentist Mar 4 9:05 AM".
  fake.addEvent(api->userId, "Dentist", "2024-03-04", "09:05");
  auto log = testing::makeCallLog();
  auto factory = std::make_shared<testing::FakeCalendarViewFactory>(log);
  auto clock = std::make_shared<TestClock>(testing::kTuesdayNoonUtc);
  auto host = std::make_shared<HostListener>();
  auto router = CalendarBuilder(std::make_shared<testing::FakeCalendarDependency>(factory, api, clock)).build(host);
  mount(*router);
  auto& view = *factory->views.at(0);
  // Polls until the newest render describes exactly as text; the result feeds ASSERT_TRUE.
  auto shows = [&](const std::string& text) {
    return testing::pumpUntil([&] { return view.renders.count() > 0 && describe(view.renders.last()) == text; });
  };
  ASSERT_TRUE(shows("[Dentist Mar 4 9:05 AM]"));

  view.requireDelegate()->didTapAddEvent();
  auto add = factory->addForms->views.at(0)->requireDelegate();
  // Only the time is set, so the new event keeps the form's default date, Mar 5 here, taken from
  // the clock.
  add->setTime(18, 30);
  add->didTapSave("Dinner", "Table for four");
  ASSERT_TRUE(shows("[Dentist Mar 4 9:05 AM, Dinner Mar 5 6:30 PM (Table for four)]"));
  // Index 1 holds Dinner per the line checked above; its server-assigned id is reused for the edit
  // and delete paths.
  const std::string dinnerId = view.renders.last().events.at(1).id;

  view.requireDelegate()->didTapEvent(dinnerId);
  auto& editView = *factory->editForms->views.at(0);
  // The edit form renders once the GET for the event returns.
  ASSERT_TRUE(testing::pumpUntil([&] { return editView.renders.count() == 1; }));
  // The loaded event is 2024-03-05 at 18:30 and not all day, labelled "Tue, Mar 5 2024" and "6:30
  // PM".
  EXPECT_EQ(editView.renders.last(), (EditCalendarEventViewModel{"Dinner", "Table for four", 2024, 3, 5, 18, 30, false,
                                                                 "Tue, Mar 5 2024", "6:30 PM", false}));
  auto edit = editView.requireDelegate();
  // All day turns the time label into "All day", and empty notes drop the parenthesised part of
  // the row.
  edit->setAllDay(true);
  edit->setDate(2024, 3, 9);
  edit->didTapSave("Dinner out", "");
  ASSERT_TRUE(shows("[Dentist Mar 4 9:05 AM, Dinner out Mar 9 All day]"));

  view.requireDelegate()->didTapEvent(dinnerId);
  // Each tap on an event opens a fresh edit form view, so the second one sits at index 1.
  auto& deleteView = *factory->editForms->views.at(1);
  ASSERT_TRUE(testing::pumpUntil([&] { return deleteView.renders.count() == 1; }));
  deleteView.requireDelegate()->didTapDelete();
  deleteView.requireDelegate()->didConfirmDelete();
  ASSERT_TRUE(shows("[Dentist Mar 4 9:05 AM]"));
  EXPECT_EQ(*log, (std::vector<std::string>{"showAddEvent", "hideAddEvent", "showEditEvent", "hideEditEvent",
                                            "showEditEvent", "hideEditEvent"}));

  std::vector<std::string> sent;
  for (const auto& request : fake.requests()) sent.push_back(request.method + " " + request.path);
  const std::string dinner = "/events/" + dinnerId;
  // Each finished form is followed by GET /events, and opening an event sends GET /events/<id>
  // before the form renders.
  EXPECT_EQ(sent,
            (std::vector<std::string>{"GET /events", "POST /events", "GET /events", "GET " + dinner, "PUT " + dinner,
                                      "GET /events", "GET " + dinner, "DELETE " + dinner, "GET /events"}));
  unmount(*router);
}

}  // namespace
}  // namespace pelmora
