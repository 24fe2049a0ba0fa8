/*
 * Unit tests for the calendar tab over a scripted transport. CalendarTab tells the shared
 * PlannerTabTest fixture which builder, fakes and describe function to use, and
 * CalendarTest::start attaches the tab over a dentist visit and a picnic. Each test queues
 * responses on the transport before the action that sends the request, then settles and compares
 * the requests sent, the described renders and the show/hide log. Table rows cover delegate events
 * and list loading through runRow, and form exits through takeEachWayOut. The remaining tests
 * cover row labels, load failures, and cancellation when a form closes or the tab unmounts.
 */
#include "features/planner/calendar/CalendarBuilder.h"

#include "ribs/ActiveHelpers.h"
#include "tests/features/planner/PlannerTabTest.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/calendar/CalendarFakes.h"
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
using testing::eventJson;
using testing::kNoMessage;
using testing::none;
using testing::ScriptedTransport;
using testing::silentFailure;
using testing::status;
using testing::statuses;

// kDentist carries notes; kPicnic has an empty time, which renders as All day.
const std::string kDentist = eventJson("e-1", "Dentist", "2024-03-05", "09:05", "Bring the card");
const std::string kPicnic = eventJson("e-2", "Picnic", "2024-07-01", "");
const std::string kList = "[" + kDentist + "," + kPicnic + "]";
// kList as rendered: "2024-03-05" gives Mar 5, "09:05" gives 9:05 AM, and the notes follow in
// parentheses.
const std::string kShown = "[Dentist Mar 5 9:05 AM (Bring the card), Picnic Jul 1 All day]";
const std::string kOnlyPicnic = "[Picnic Jul 1 All day]";

// The calendar's types for the shared tab fixture.
struct CalendarTab {
  using Builder = CalendarBuilder;
  using Routing = CalendarRouting;
  using Listener = CalendarListener;
  using ViewFactory = testing::FakeCalendarViewFactory;
  using View = testing::FakeCalendarView;
  using Delegate = CalendarViewDelegate;
  using Dependency = testing::FakeCalendarDependency;

  // Uses the fixture's shared api and clock, so every tab test runs over the same transport and
  // time.
  static std::shared_ptr<Dependency> makeDependency(std::shared_ptr<ViewFactory> views, testing::PlannerTest& test) {
    return std::make_shared<Dependency>(std::move(views), test.api, test.clock);
  }
  static std::vector<std::string> describe(const std::vector<CalendarViewModel>& models) {
    return testing::describe(models);
  }
};

// The calendar tab built as its parent builds it, attached over a dentist visit and a picnic.
class CalendarTest : public testing::PlannerTabTest<CalendarTab> {
 public:
  // Defaults to kList, so a plain start() yields kShown as the loaded rows.
  void start(const std::string& list = kList) { PlannerTabTest::start(list); }
};

TEST_F(CalendarTest, LoadsOnAttachInThreeRendersWithTheRowLabels) {
  // Built but not mounted: nothing renders yet, and the 200 is queued before mount so the load
  // sent on attach gets it.
  router = CalendarBuilder(dependency).build(host);
  EXPECT_EQ(view().renders.count(), 0u);
  transport().respond(200, kList);
  mount(*router);
  settle();
  EXPECT_EQ(requests(), std::vector<std::string>{"GET /events"});
  // The expected order is a loading render with no rows, an empty non-loading render, then the
  // loaded rows.
  EXPECT_EQ(describe(view().renders.take()), (std::vector<std::string>{"[] loading", "[]", kShown}));
}

TEST_F(CalendarTest, RowsLabelDatesAndTimesAndKeepWhatTheyCannotRead) {
  // Cases: a blank time becomes All day, the unreadable date "soon" and time "noon" are kept as
  // text, "00:30" becomes 12:30 AM, and Feb 29 2024 is a valid date.
  start("[" + eventJson("a", "Blank time", "2024-03-05", "   ") + "," + eventJson("b", "Night", "soon", "00:30") + "," +
        eventJson("c", "Noon", "2024-02-29", "noon") + "]");
  const std::vector<CalendarEventRow> rows = view().renders.last().events;
  EXPECT_EQ(rows, (std::vector<CalendarEventRow>{{"a", "Blank time", "Mar 5", "All day", ""},
                                                 {"b", "Night", "soon", "12:30 AM", ""},
                                                 {"c", "Noon", "Feb 29", "noon", ""}}));
  // The string form lists every field, including reradiLine, and prints an absent errorMessage as
  // null.
  EXPECT_EQ(view().renders.last().toString(),
            "CalendarViewModel(events=[CalendarEventRow(id=a, title=Blank time, dateLabel=Mar 5, timeLabel=All day, "
            "notes=), CalendarEventRow(id=b, title=Night, dateLabel=soon, timeLabel=12:30 AM, notes=), "
            "CalendarEventRow(id=c, title=Noon, dateLabel=Feb 29, timeLabel=noon, notes=)], isLoading=false, "
            "isRefreshing=false, errorMessage=null, reradiLine=A clear month ahead, sir. Shall I pencil in your "
            "first engagement?)");
}

// A row shows the year of a day outside the current one (the clock's, 2024 here): next December
// does not read like this one.
TEST_F(CalendarTest, ARowOfADayInAnotherYearShowsItsYear) {
  start("[" + eventJson("a", "This year", "2024-12-16", "10:00") + "," +
        eventJson("b", "Next year", "2025-12-16", "10:00") + "," + eventJson("c", "Last year", "2023-01-02", "") + "]");
  const std::vector<CalendarEventRow> rows = view().renders.last().events;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].dateLabel, "Dec 16");
  // Both a later and an earlier year append ", YYYY"; a date in the clock's year does not.
  EXPECT_EQ(rows[1].dateLabel, "Dec 16, 2025");
  EXPECT_EQ(rows[2].dateLabel, "Jan 2, 2023");
}

TEST_F(CalendarTest, LoadFailuresOnActivation) {
  struct Case {
    std::function<void(ScriptedTransport&)> answer;
    std::vector<std::string> renders;
  };
  // A 500 puts the status in the message, a 422 asks to check the details, and a transport error
  // with no message gives the text without a code.
  const Case cases[] = {
      {[](auto& t) { t.respond(500); }, {"[] loading", "[] error=Couldn't load your calendar (500)."}},
      {[](auto& t) { t.respond(422); }, {"[] loading", "[] error=Please check the details and try again."}},
      {[](auto& t) { t.fail(std::make_exception_ptr(std::runtime_error(kNoMessage))); },
       {"[] loading", "[] error=Couldn't load your calendar."}},
  };
  for (const Case& c : cases) {
    // Each case builds its own view factory and unit over the shared transport so its renders are
    // read alone; the answer is queued before mount.
    auto views = std::make_shared<testing::FakeCalendarViewFactory>(log);
    auto unit = CalendarBuilder(std::make_shared<testing::FakeCalendarDependency>(views, api, clock)).build(host);
    c.answer(transport());
    mount(*unit);
    settle();
    EXPECT_EQ(describe(views->views.at(0)->renders.models), c.renders);
    unmount(*unit);
  }
}

using EventCase = CalendarTest::EventCase;

// Columns, read by runRow: name, action on the delegate, transport script, expected requests,
// expected renders, expected log.
std::vector<EventCase> eventCases() {
  return {
      {"AppearAndDisappear",
       [](auto& d) {
         d.didAppear();
         d.willDisappear();
       },
       none,
       {},
       {},
       {}},
      {"TapAddEvent", [](auto& d) { d.didTapAddEvent(); }, none, {}, {}, {"showAddEvent"}},
      {"TapEventLoadsItInTheForm",
       [](auto& d) { d.didTapEvent("e-2"); },
       status(200, kPicnic),
       {"GET /events/e-2"},
       {},
       {"showEditEvent"}},
      {"SecondEventWhileEditing",
       [](auto& d) {
         // The expected log shows one form of each kind: the second event tap sends no GET and the
         // second add tap shows nothing more.
         d.didTapEvent("e-1");
         d.didTapEvent("e-2");
         d.didTapAddEvent();
         d.didTapAddEvent();
       },
       status(200, kDentist),
       {"GET /events/e-1"},
       {},
       {"showEditEvent", "showAddEvent"}},
      // Another member deleted the event first: it is gone as asked, and the list shows what is
      // there now, with no error.
      {"DeleteOfAnEventAnotherMemberDeleted",
       [](auto& d) { d.didDeleteEvent("e-1"); },
       [](testing::ScriptedTransport& t) {
         // The 404 is answered first, then the reload; renders go from the old list marked loading
         // to the list with only the picnic.
         t.respond(404, R"({"error":"That event no longer exists."})");
         t.respond(200, "[" + kPicnic + "]");
       },
       {"DELETE /events/e-1", "GET /events"},
       {kShown + " loading", kShown, kOnlyPicnic},
       {}},
  };
}

// Texts for the shared list-loading rows, in order: the delete action, its request, the reload
// request and body, the rows before and after, then the 404 delete, failed delete and 500 load
// messages.
testing::ListTabTexts<CalendarViewDelegate> listTexts() {
  return {[](auto& d) { d.didDeleteEvent("e-1"); },
          "DELETE /events/e-1",
          "GET /events",
          "[" + kPicnic + "]",
          kShown,
          kOnlyPicnic,
          "Couldn't delete the event (404).",
          "Couldn't delete the event.",
          "Couldn't load your calendar (500)."};
}

class CalendarEvents : public CalendarTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(CalendarEvents, SendRenderAndRouteAsTheRowSays) {
  start();
  runRow(GetParam());
}

// Both suites run the same test, once over the calendar's own rows and once over the shared
// list-loading rows, named by CaseName.
INSTANTIATE_TEST_SUITE_P(Table, CalendarEvents, ::testing::ValuesIn(eventCases()), testing::CaseName{});
INSTANTIATE_TEST_SUITE_P(ListLoading, CalendarEvents, ::testing::ValuesIn(testing::listLoadingCases(listTexts())),
                         testing::CaseName{});

TEST_F(CalendarTest, EveryWayOutOfAFormHidesItThenReloads) {
  using Case = testing::FormExit<CalendarTest>;
  // back() picks the form opened most recently in the current case.
  auto addForm = [](CalendarTest& t) { return t.factory->addForms->views.back()->requireDelegate(); };
  auto editForm = [](CalendarTest& t) { return t.factory->editForms->views.back()->requireDelegate(); };
  const std::vector<Case> cases = {
      {"AddCancelled",
       [&](CalendarTest& t) {
         t.delegate()->didTapAddEvent();
         // Queued before the cancel, which the expected requests show is followed by GET /events.
         t.transport().respond(200, kList);
         addForm(t)->didTapCancel();
       },
       {"GET /events"},
       {"showAddEvent", "hideAddEvent"}},
      {"AddSaved",
       [&](CalendarTest& t) {
         t.delegate()->didTapAddEvent();
         // 201 answers the POST and 200 the reload; the body carries the form's default date and
         // 09:00.
         t.transport().respond(201).respond(200, kList);
         addForm(t)->didTapSave("Lunch", "");
       },
       {R"(POST /events {"title":"Lunch","date":"2024-03-05","time":"09:00","notes":""})", "GET /events"},
       {"showAddEvent", "hideAddEvent"}},
      {"EditSaved",
       [&](CalendarTest& t) {
         t.transport().respond(200, kDentist);
         t.delegate()->didTapEvent("e-1");
         t.transport().respond(200).respond(200, kList);
         // Saving unchanged values still sends a PUT with all the loaded fields.
         editForm(t)->didTapSave("Dentist", "Bring the card");
       },
       {"GET /events/e-1",
        R"(PUT /events/e-1 {"title":"Dentist","date":"2024-03-05","time":"09:05","notes":"Bring the card"})",
        "GET /events"},
       {"showEditEvent", "hideEditEvent"}},
      {"EditDeleted",
       [&](CalendarTest& t) {
         t.transport().respond(200, kDentist);
         t.delegate()->didTapEvent("e-1");
         // The delete's response is queued after didTapDelete and before didConfirmDelete.
         editForm(t)->didTapDelete();
         t.transport().respond(204).respond(200, kList);
         editForm(t)->didConfirmDelete();
       },
       {"GET /events/e-1", "DELETE /events/e-1", "GET /events"},
       {"showEditEvent", "hideEditEvent"}},
      {"EditCancelled",
       [&](CalendarTest& t) {
         t.transport().respond(200, kDentist);
         t.delegate()->didTapEvent("e-1");
         t.transport().respond(200, kList);
         editForm(t)->didTapCancel();
       },
       {"GET /events/e-1", "GET /events"},
       {"showEditEvent", "hideEditEvent"}},
  };
  start();
  takeEachWayOut(*this, cases, kShown);
}

TEST_F(CalendarTest, AFormClosedWhileItsSaveRunsSendsNoCallback) {
  start();
  delegate()->didTapAddEvent();
  // Holds the next request pending so the test can see it cancelled and then resolve it by hand.
  auto save = transport().hold();
  auto form = factory->addForms->views.back()->requireDelegate();
  form->didTapSave("Lunch", "");
  settle();
  ASSERT_TRUE(save->isWaiting());
  // Answers the reload that follows the cancel.
  transport().respond(200, kList);
  form->didTapCancel();
  settle();
  EXPECT_TRUE(save->wasCancelled());
  // Resolving after the cancel must change nothing: the log still has just one show and one hide.
  save->resolve(HttpResponse(201));
  settle();
  EXPECT_EQ(*log, (std::vector<std::string>{"showAddEvent", "hideAddEvent"}));
  EXPECT_EQ(requests().size(), 3u);  // the first load, the add, one reload
}

TEST_F(CalendarTest, LeavingTheTabCancelsItsRequestsAndRendersNothingMore) {
  start();
  forgetStart();
  auto deletion = transport().hold();
  delegate()->didDeleteEvent("e-1");
  // Drops renders so far, so the count after unmount covers only what comes later.
  view().renders.take();
  unmount(*router);
  settle();
  EXPECT_TRUE(deletion->wasCancelled());
  deletion->resolve(HttpResponse(204));
  // A refresh after unmount must neither render nor send; the single request counted is the held
  // delete.
  delegate()->didPullToRefresh();
  settle();
  EXPECT_EQ(view().renders.count(), 0u);
  EXPECT_EQ(requestsSinceMark().size(), 1u);
}

}  // namespace
}  // namespace pelmora
