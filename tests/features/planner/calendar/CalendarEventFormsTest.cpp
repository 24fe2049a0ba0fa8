/*
 * Tests the add and edit calendar event forms, each built by its builder over a real
 * CalendarService on the scripted transport. The clock puts today on Tuesday 2024-03-05. Each test
 * opens a form, scripts the transport, drives the form's view delegate, and then checks the fake
 * view's renders, the requests sent and the finish calls logged by the listener. Table-driven
 * suites give each row a fresh fixture. Loops that open several forms in one test call startAfresh
 * between rows so that requests and the log start empty again. The edit form loads event "e-1" on
 * mount, so its answer must be scripted before openEdit builds it.
 */
#include "features/planner/addcalendarevent/AddCalendarEventBuilder.h"
#include "features/planner/editcalendarevent/EditCalendarEventBuilder.h"

#include "ribs/ActiveHelpers.h"
#include "services/calendar/CalendarService.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/calendar/CalendarFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using testing::CallLog;
using testing::eventJson;
using testing::ScriptedTransport;

// Both event forms over one real calendar service on the scripted transport, each mounted on its
// own on Tuesday 2024-03-05, with a listener that logs the finish calls.
class EventFormTest : public testing::PlannerTest {
 public:
  // A test that has already unmounted its router must reset it, or TearDown would unmount it a
  // second time.
  void TearDown() override {
    if (router) unmount(*router);
    settle();
  }

  // Closes the form and gives the next row a service and a log of its own.
  void startAfresh() {
    unmount(*router);
    router.reset();
    // The call log is a shared vector, so clearing it empties it for the listener as well.
    log->clear();
    // A new ScriptedApiClient and service leave requests() and transport() with only the next
    // row's traffic.
    api = std::make_shared<testing::ScriptedApiClient>();
    service = std::make_shared<CalendarService>(api);
  }

  std::shared_ptr<AddCalendarEventViewDelegate> openAdd() {
    // The add form sends nothing on mount, so openAdd needs no settle and the caller scripts
    // answers afterward.
    auto dependency = std::make_shared<testing::FakeAddCalendarEventDependency>(service, clock);
    router = AddCalendarEventBuilder(dependency).build(listener);
    addFactory = dependency->factory;
    mount(*router);
    return addFactory->views.at(0)->requireDelegate();
  }
  testing::FakeAddCalendarEventView& addView() { return *addFactory->views.at(0); }

  // Opens the edit form for "e-1"; `answer` scripts the load.
  std::shared_ptr<EditCalendarEventViewDelegate> openEdit(const std::function<void(ScriptedTransport&)>& answer) {
    // The answer is queued before build so that the load started by mount finds it.
    answer(transport());
    auto dependency = std::make_shared<testing::FakeEditCalendarEventDependency>(service, clock);
    router = EditCalendarEventBuilder(dependency).build(listener, "e-1");
    editFactory = dependency->factory;
    mount(*router);
    // The settle lets the load's answer reach the view before the delegate is returned.
    settle();
    return editFactory->views.at(0)->requireDelegate();
  }
  testing::FakeEditCalendarEventView& editView() { return *editFactory->views.at(0); }

  CallLog log = testing::makeCallLog();
  std::shared_ptr<testing::RecordingEventFormListener> listener =
      std::make_shared<testing::RecordingEventFormListener>(log);
  std::shared_ptr<CalendarServiceInterface> service = std::make_shared<CalendarService>(api);
  std::shared_ptr<ViewableRouting> router;
  std::shared_ptr<testing::FakeAddCalendarEventViewFactory> addFactory;
  std::shared_ptr<testing::FakeEditCalendarEventViewFactory> editFactory;
};

// loads answers 200 with the given body, and answers gives a status code with no body.
auto loads(std::string event) {
  return [event](ScriptedTransport& t) { t.respond(200, event); };
}
auto answers(int code) {
  return [code](ScriptedTransport& t) { t.respond(code); };
}

TEST_F(EventFormTest, AddStartsOnTodayAtNine) {
  openAdd();
  // Before any change, exactly one render exists and it shows today at 9:00.
  EXPECT_EQ(addView().renders.models,
            (std::vector<AddCalendarEventViewModel>{{2024, 3, 5, 9, 0, false, "Tue, Mar 5 2024", "9:00 AM"}}));
  // toString prints an unset errorMessage as "null".
  EXPECT_EQ(addView().renders.last().toString(),
            "AddCalendarEventViewModel(year=2024, month=3, day=5, hour=9, minute=0, allDay=false, "
            "dateLabel=Tue, Mar 5 2024, timeLabel=9:00 AM, errorMessage=null)");
}

TEST_F(EventFormTest, AddTakesTodayInTheMachinesZone) {
  // In a zone fourteen hours ahead of UTC, the same instant falls on Wednesday, so "today" follows
  // the machine's zone.
  testing::ZoneGuard::use("<+14>-14");
  openAdd();
  EXPECT_EQ(addView().renders.last().dateLabel, "Wed, Mar 6 2024");
}

struct AddCase {
  const char* name;
  // events drives the delegate, answers scripts the transport, shown is the last render expected,
  // requests is the full request log and calls is the listener log.
  std::function<void(AddCalendarEventViewDelegate&)> events;
  std::function<void(ScriptedTransport&)> answers;
  AddCalendarEventViewModel shown;
  std::vector<std::string> requests;
  std::vector<std::string> calls;
};
void PrintTo(const AddCase& c, std::ostream* out) { *out << c.name; }

class AddCalendarEventForm : public EventFormTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddCalendarEventForm, RendersSendsAndFinishesAsTheRowSays) {
  const AddCase& c = GetParam();
  auto form = openAdd();
  // Answers are scripted after openAdd, because the add form requests nothing on mount.
  c.answers(transport());
  c.events(*form);
  settle();
  EXPECT_EQ(addView().renders.last(), c.shown);
  EXPECT_EQ(requests(), c.requests);
  EXPECT_EQ(*log, c.calls);
}

const AddCalendarEventViewModel kToday{2024, 3, 5, 9, 0, false, "Tue, Mar 5 2024", "9:00 AM"};
// The expected POST body is built by plain concatenation, so the values must not need JSON
// escaping.
std::string posted(const std::string& title, const std::string& date, const std::string& time,
                   const std::string& notes = "") {
  // With notes left out, the body has an empty "notes" value.
  return R"(POST /events {"title":")" + title + R"(","date":")" + date + R"(","time":")" + time + R"(","notes":")" +
         notes + R"("})";
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddCalendarEventForm,
    ::testing::Values(
        AddCase{"SavedWith201",
                [](auto& f) { f.didTapSave("Lunch", "With Sam"); },
                answers(201),
                kToday,
                {posted("Lunch", "2024-03-05", "09:00", "With Sam")},
                {"didFinishAddEvent"}},
        AddCase{"SavedWith200",
                [](auto& f) { f.didTapSave("Lunch", ""); },
                answers(200),
                kToday,
                {posted("Lunch", "2024-03-05", "09:00")},
                {"didFinishAddEvent"}},
        AddCase{"RefusedWith422",
                [](auto& f) { f.didTapSave("Lunch", ""); },
                answers(422),
                {2024, 3, 5, 9, 0, false, "Tue, Mar 5 2024", "9:00 AM", "Please check the details and try again."},
                {posted("Lunch", "2024-03-05", "09:00")},
                {}},
        AddCase{"BlankTitleSentUnchanged",
                [](auto& f) { f.didTapSave("   ", " x "); },
                answers(201),
                kToday,
                {posted("   ", "2024-03-05", "09:00", " x ")},
                {"didFinishAddEvent"}},
        AddCase{"AllDayKeepsTheTimeButSendsNone",
                [](auto& f) {
                  f.setAllDay(true);
                  f.didTapSave("Picnic", "");
                },
                answers(201),
                {2024, 3, 5, 9, 0, true, "Tue, Mar 5 2024", "All day"},
                {posted("Picnic", "2024-03-05", "")},
                {"didFinishAddEvent"}},
        AddCase{"AfternoonTime",
                [](auto& f) {
                  f.setTime(14, 30);
                  f.setDate(2024, 12, 31);
                  f.didTapSave("Party", "");
                },
                answers(201),
                {2024, 12, 31, 14, 30, false, "Tue, Dec 31 2024", "2:30 PM"},
                {posted("Party", "2024-12-31", "14:30")},
                {"didFinishAddEvent"}},
        AddCase{"AllDayOffShowsTheEarlierTime",
                [](auto& f) {
                  f.setTime(7, 5);
                  f.setAllDay(true);
                  f.setAllDay(false);
                },
                [](auto&) {},
                {2024, 3, 5, 7, 5, false, "Tue, Mar 5 2024", "7:05 AM"},
                {},
                {}},
        AddCase{"YearZeroIsNoDate",
                [](auto& f) {
                  f.setDate(0, 1, 1);
                  f.didTapSave("Lunch", "");
                },
                [](auto&) {},
                {0, 1, 1, 9, 0, false, "", "9:00 AM"},
                {},
                {}},
        AddCase{"FiveDigitYearIsNoDate",
                [](auto& f) {
                  f.setDate(10000, 1, 1);
                  f.didTapSave("Lunch", "");
                },
                [](auto&) {},
                {10000, 1, 1, 9, 0, false, "", "9:00 AM"},
                {},
                {}},
        AddCase{"LastDateYear",
                [](auto& f) {
                  f.setDate(9999, 12, 31);
                  f.didTapSave("Far", "");
                },
                answers(201),
                {9999, 12, 31, 9, 0, false, "Fri, Dec 31 9999", "9:00 AM"},
                {posted("Far", "9999-12-31", "09:00")},
                {"didFinishAddEvent"}},
        AddCase{"Cancelled", [](auto& f) { f.didTapCancel(); }, [](auto&) {}, kToday, {}, {"didFinishAddEvent"}}),
    testing::CaseName{});

TEST_F(EventFormTest, AddSendsOneSaveAtATime) {
  auto form = openAdd();
  // The first save is held, so the second tap comes while it is still running.
  auto first = transport().hold();
  form->didTapSave("Lunch", "");
  form->didTapSave("Lunch", "");
  settle();
  // Only one POST goes out while a save is in flight.
  EXPECT_EQ(transport().requestCount(), 1u);
  first->resolve(HttpResponse(500));
  settle();
  // A 500 does not finish the form, and the next save is allowed.
  EXPECT_TRUE(log->empty());
  transport().respond(201);
  form->didTapSave("Lunch", "");
  settle();
  EXPECT_EQ(transport().requestCount(), 2u);
  EXPECT_EQ(*log, std::vector<std::string>{"didFinishAddEvent"});
}

const std::string kDentist = eventJson("e-1", "Dentist", "2024-07-01", "14:30", "Bring the card");
const std::string kPutDentist =
    R"(PUT /events/e-1 {"title":"Dentist","date":"2024-07-01","time":"14:30","notes":"Bring the card"})";

// Dentist at 14:30 on 2024-07-01 renders as "Mon, Jul 1 2024" and "2:30 PM".
const EditCalendarEventViewModel kDentistShown{"Dentist", "Bring the card",  2024,      7,    1, 14, 30,
                                               false,     "Mon, Jul 1 2024", "2:30 PM", false};
// What the form shows when the load found nothing: an all-day event of today without texts.
const EditCalendarEventViewModel kNothingFound{"", "", 2024, 3, 5, 9, 0, true, "Tue, Mar 5 2024", "All day", false};

struct LoadCase {
  const char* name;
  std::function<void(ScriptedTransport&)> answer;
  EditCalendarEventViewModel shown;
};
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class EditCalendarEventLoad : public EventFormTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(EditCalendarEventLoad, RendersOnceWhatTheLoadFound) {
  openEdit(GetParam().answer);
  EXPECT_EQ(requests(), std::vector<std::string>{"GET /events/e-1"});
  // The load is rendered exactly once, and no model comes before it.
  EXPECT_EQ(editView().renders.models, std::vector<EditCalendarEventViewModel>{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditCalendarEventLoad,
    ::testing::Values(LoadCase{"TimedEvent", loads(kDentist), kDentistShown},
                      LoadCase{"AllDayEvent",
                               loads(eventJson("e-1", "Picnic", "2024-07-01", "")),
                               {"Picnic", "", 2024, 7, 1, 9, 0, true, "Mon, Jul 1 2024", "All day", false}},
                      LoadCase{"UnreadableTimeKeepsNine",
                               loads(eventJson("e-1", "Lunch", "2024-07-01", "noon")),
                               {"Lunch", "", 2024, 7, 1, 9, 0, false, "Mon, Jul 1 2024", "9:00 AM", false}},
                      LoadCase{"UnreadableDateKeepsToday",
                               loads(eventJson("e-1", "Lunch", "someday", "12:00")),
                               {"Lunch", "", 2024, 3, 5, 12, 0, false, "Tue, Mar 5 2024", "12:00 PM", false}},
                      LoadCase{"YearZeroKeepsToday",
                               loads(eventJson("e-1", "Lunch", "0000-01-01", "")),
                               {"Lunch", "", 2024, 3, 5, 9, 0, true, "Tue, Mar 5 2024", "All day", false}},
                      LoadCase{"UnknownId", answers(404), kNothingFound}),
    testing::CaseName{});

// A load that got no answer, or an answer that is no event, is told, never shown as an empty event.
// Save sends nothing and says it again; Try again loads once more and, answered, shows the event;
// Cancel closes the form with nothing stored.
TEST_F(EventFormTest, AFailedLoadIsToldAndTryAgainLoadsTheEvent) {
  const std::string notLoaded = "This event couldn't be loaded, so nothing here can be saved yet.";
  // One failure is a 500 answer and the other is a failed transport, and both must give the same
  // result.
  const std::function<void(ScriptedTransport&)> failures[] = {answers(500), [](auto& t) { t.failTransport(); }};
  for (const auto& fail : failures) {
    auto form = openEdit(fail);
    EXPECT_EQ(editView().renders.last().loadFailure, notLoaded);
    // loadFailureTold counts each time the failure is told, which lets a repeat render differently
    // from the last one.
    EXPECT_EQ(editView().renders.last().loadFailureTold, 1);
    form->didTapSave("", "");
    form->didConfirmDelete();
    settle();
    EXPECT_EQ(requests(), std::vector<std::string>{"GET /events/e-1"});
    // Save and delete send nothing, and each tells the failure again, which takes the count from 1
    // to 3.
    EXPECT_EQ(editView().renders.last().loadFailureTold, 3) << "Save and Delete say it again";

    fail(transport());
    form->didTapTryAgain();
    settle();
    // A retry that fails tells the failure once more, which makes the count 4.
    EXPECT_EQ(editView().renders.last().loadFailureTold, 4) << "a failed try again is told again";

    transport().respond(200, kDentist);
    form->didTapTryAgain();
    // The second try again, while the first is still running, starts no load, so three GETs are
    // sent in all.
    form->didTapTryAgain();
    settle();
    EXPECT_EQ(requests().size(), 3u) << "one load at a time";
    EditCalendarEventViewModel shown = kDentistShown;
    // The successful load keeps the count at 4 and fills the form with the event.
    shown.loadFailureTold = 4;
    EXPECT_EQ(editView().renders.last(), shown);
    transport().respond(200);
    form->didTapSave("Dentist", "Bring the card");
    settle();
    EXPECT_EQ(requests().back(), kPutDentist);
    EXPECT_EQ(*log, std::vector<std::string>{"didFinishEditEvent"});
    // Gives the next failure kind its own service and an empty log.
    startAfresh();
  }
  auto form = openEdit(answers(500));
  form->didTapCancel();
  // Cancel after a failed load closes the form with no request.
  EXPECT_EQ(requests(), std::vector<std::string>{"GET /events/e-1"});
  EXPECT_EQ(*log, std::vector<std::string>{"didFinishEditEvent"});
}

struct EditCase {
  const char* name;
  std::function<void(EditCalendarEventViewDelegate&)> events;
  std::function<void(ScriptedTransport&)> answers;
  std::vector<std::string> requests;
  bool confirmationShown;
  std::vector<std::string> calls;
};
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditCalendarEventForm : public EventFormTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCalendarEventForm, SendsAndFinishesAsTheRowSays) {
  const EditCase& c = GetParam();
  auto form = openEdit(loads(kDentist));
  c.answers(transport());
  c.events(*form);
  settle();
  std::vector<std::string> sent = requests();
  // The first request is always the load GET, so only the requests after it are compared.
  sent.erase(sent.begin());
  EXPECT_EQ(sent, c.requests);
  EXPECT_EQ(editView().renders.last().showDeleteConfirmation, c.confirmationShown);
  EXPECT_EQ(*log, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditCalendarEventForm,
    ::testing::Values(
        EditCase{"SavedWith200",
                 [](auto& f) { f.didTapSave("Dentist", "Bring the card"); },
                 answers(200),
                 {kPutDentist},
                 false,
                 {"didFinishEditEvent"}},
        EditCase{"UpdateAnswered201",
                 [](auto& f) { f.didTapSave("Dentist", "Bring the card"); },
                 answers(201),
                 {kPutDentist},
                 false,
                 {}},
        EditCase{"UpdateAnswered204",
                 [](auto& f) { f.didTapSave("Dentist", "Bring the card"); },
                 answers(204),
                 {kPutDentist},
                 false,
                 {}},
        EditCase{"SavedAllDayOnANewDate",
                 [](auto& f) {
                   f.setAllDay(true);
                   f.setDate(2025, 1, 2);
                   f.didTapSave(" Dentist ", "");
                 },
                 answers(200),
                 {R"(PUT /events/e-1 {"title":" Dentist ","date":"2025-01-02","time":"","notes":""})"},
                 false,
                 {"didFinishEditEvent"}},
        EditCase{"YearZeroSavesNothing",
                 [](auto& f) {
                   f.setDate(0, 7, 1);
                   f.didTapSave("Dentist", "");
                 },
                 [](auto&) {},
                 {},
                 false,
                 {}},
        EditCase{"DeleteAskedThenCancelled",
                 [](auto& f) {
                   f.didTapDelete();
                   f.didCancelDelete();
                 },
                 [](auto&) {},
                 {},
                 false,
                 {}},
        EditCase{"DeleteConfirmedWith204",
                 [](auto& f) {
                   f.didTapDelete();
                   f.didConfirmDelete();
                 },
                 answers(204),
                 {"DELETE /events/e-1"},
                 true,
                 {"didFinishEditEvent"}},
        EditCase{"DeleteConfirmedWith200",
                 [](auto& f) {
                   f.didTapDelete();
                   f.didConfirmDelete();
                 },
                 answers(200),
                 {"DELETE /events/e-1"},
                 true,
                 {"didFinishEditEvent"}},
        EditCase{"DeleteRefusedKeepsTheConfirmation",
                 [](auto& f) {
                   f.didTapDelete();
                   f.didConfirmDelete();
                 },
                 answers(500),
                 {"DELETE /events/e-1"},
                 true,
                 {}},
        EditCase{"DeleteWithoutConfirmation",
                 [](auto& f) { f.didConfirmDelete(); },
                 answers(204),
                 {"DELETE /events/e-1"},
                 false,
                 {"didFinishEditEvent"}},
        EditCase{"Cancelled", [](auto& f) { f.didTapCancel(); }, [](auto&) {}, {}, false, {"didFinishEditEvent"}}),
    testing::CaseName{});

TEST_F(EventFormTest, ConfirmationRendersAndNothingIsSent) {
  auto form = openEdit(loads(kDentist));
  form->didTapDelete();
  EditCalendarEventViewModel asking = kDentistShown;
  asking.showDeleteConfirmation = true;
  form->didCancelDelete();
  // The renders are the load, the confirmation, and the load's model again after cancel.
  EXPECT_EQ(editView().renders.models, (std::vector<EditCalendarEventViewModel>{kDentistShown, asking, kDentistShown}));
  // Only the load GET was sent.
  EXPECT_EQ(transport().requestCount(), 1u);
}

TEST_F(EventFormTest, NothingRendersBeforeTheLoadAndTheLoadKeepsAnEarlyConfirmation) {
  auto load = transport().hold();
  auto form = openEdit([](auto&) {});
  // Nothing renders while the load is held.
  EXPECT_EQ(editView().renders.count(), 0u);
  form->didTapDelete();
  // A confirmation asked for before the load renders over a default model.
  EditCalendarEventViewModel initialAsking;
  initialAsking.showDeleteConfirmation = true;
  EXPECT_EQ(editView().renders.last(), initialAsking);
  // A date set before the load answers gives way to the event's own.
  form->setDate(2030, 1, 1);
  // The loaded event replaces the early date but keeps the confirmation showing.
  load->resolve(HttpResponse(200, {}, kDentist));
  settle();
  EditCalendarEventViewModel loaded = kDentistShown;
  loaded.showDeleteConfirmation = true;
  EXPECT_EQ(editView().renders.last(), loaded);
}

TEST_F(EventFormTest, EditSavesNothingUntilTheLoadFoundTheEvent) {
  {
    auto form = openEdit(answers(404));
    form->didTapSave("", "");
    settle();
    // After a 404 load the save sends nothing, so the GET is the only request.
    EXPECT_EQ(transport().requestCount(), 1u);
    // Delete and cancel still work: the form can always be closed.
    transport().respond(404);
    form->didConfirmDelete();
    settle();
    // A delete is still sent after a 404 load.
    EXPECT_EQ(requests().back(), "DELETE /events/e-1");
    form->didTapCancel();
    // After the delete and the cancel, the log holds a single finish.
    EXPECT_EQ(*log, std::vector<std::string>{"didFinishEditEvent"});
    startAfresh();
  }
  // While the load still runs, a save is not sent either.
  auto load = transport().hold();
  auto form = openEdit([](auto&) {});
  form->didTapSave("Dentist", "");
  // A save during the held load sends nothing, so only the load is counted.
  EXPECT_EQ(transport().requestCount(), 1u);
  transport().respond(200);
  // The 200 queued just before is for the save that is tapped after the load is answered.
  load->resolve(HttpResponse(200, {}, kDentist));
  settle();
  form->didTapSave("Dentist", "");
  settle();
  EXPECT_EQ(transport().requestCount(), 2u);
}

// A save and a delete may run side by side, each once at a time; a confirmed delete is never
// dropped, and a save that lands first leaves the closing to it.
TEST_F(EventFormTest, EditRunsOneSaveAndOneDeleteAtATime) {
  auto form = openEdit(loads(kDentist));
  auto save = transport().hold();
  auto remove = transport().hold();
  form->didTapSave("Dentist", "Bring the card");
  form->didConfirmDelete();
  form->didTapSave("Dentist", "again");
  form->didConfirmDelete();
  settle();
  // The second save and the second delete are dropped, leaving the GET, one PUT and one DELETE.
  ASSERT_EQ(transport().requestCount(), 3u);
  EXPECT_EQ(requests().back(), "DELETE /events/e-1");
  save->resolve(HttpResponse(200));
  settle();
  // The save answered first does not finish the form, and the delete is not cancelled.
  EXPECT_TRUE(log->empty());
  EXPECT_FALSE(remove->wasCancelled());
  remove->resolve(HttpResponse(204));
  settle();
  // The delete's 204 is what finishes the form.
  EXPECT_EQ(*log, std::vector<std::string>{"didFinishEditEvent"});
}

TEST_F(EventFormTest, AFormDetachedWhileItsRequestRunsStaysSilent) {
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    std::shared_ptr<testing::PendingResponse> held;
    // The three steps hold, in turn, an add save, the edit load itself, and an edit delete.
    if (step == 0) {
      held = transport().hold();
      openAdd()->didTapSave("Lunch", "");
    } else if (step == 1) {
      held = transport().hold();
      openEdit([](auto&) {});  // the load itself is held
    } else {
      auto form = openEdit(loads(kDentist));
      held = transport().hold();
      form->didConfirmDelete();
    }
    settle();
    unmount(*router);
    settle();
    // Unmounting cancels the held request.
    EXPECT_TRUE(held->wasCancelled());
    held->resolve(HttpResponse(200, {}, kDentist));
    settle();
    // A late answer neither finishes the form nor, for the held load, renders anything.
    EXPECT_TRUE(log->empty());
    if (step == 1) {
      EXPECT_EQ(editView().renders.count(), 0u);
    }
  }
}

// A refusal shows the service's reason and keeps what the form holds; it goes when a field
// changes or the form saves again.
TEST_F(EventFormTest, ARefusalIsShownUntilAFieldChangesOrTheFormSavesAgain) {
  // A 422 body with an "error" field gives the message that is shown.
  const std::string tooLong = R"({"error":"The title can be at most 200 characters."})";
  auto add = openAdd();
  transport().respond(422, tooLong);
  add->didTapSave("A very long title", "");
  settle();
  EXPECT_EQ(addView().renders.last().errorMessage, "The title can be at most 200 characters.");
  // The refused form keeps its date.
  EXPECT_EQ(addView().renders.last().dateLabel, "Tue, Mar 5 2024");
  add->setAllDay(true);
  // Changing a field clears the refusal message.
  EXPECT_EQ(addView().renders.last().errorMessage, std::nullopt);
  EXPECT_TRUE(log->empty());
  unmount(*router);

  auto edit = openEdit(loads(kDentist));
  transport().respond(422, tooLong);
  edit->didTapSave("A very long title", "");
  settle();
  EditCalendarEventViewModel refused = kDentistShown;
  refused.errorMessage = "The title can be at most 200 characters.";
  EXPECT_EQ(editView().renders.last(), refused);
  // The second save is held, so the check shows the message cleared before any answer arrives.
  auto held = transport().hold();
  edit->didTapSave("Dentist", "");
  settle();
  EXPECT_EQ(editView().renders.last(), kDentistShown);
  held->resolve(HttpResponse(200));
  settle();
  EXPECT_EQ(*log, std::vector<std::string>{"didFinishEditEvent"});
}

// Another member deleted the event. Opening it says so, in the service's words, and a save says the
// same on every try; a delete gives the user what they asked for and closes the form.
TEST_F(EventFormTest, AnEventAnotherMemberDeletedIsSaidToBeGone) {
  const std::string gone = R"({"error":"That event no longer exists."})";
  auto opened = openEdit([&gone](ScriptedTransport& t) { t.respond(404, gone); });
  EditCalendarEventViewModel shown = kNothingFound;
  shown.errorMessage = "That event no longer exists.";
  // A 404 with an error body shows the nothing-found model along with the service's message.
  EXPECT_EQ(editView().renders.last(), shown);
  // A field changed takes the line away; Save says it again and sends nothing.
  opened->setAllDay(false);
  opened->didTapSave("Dentist", "");
  settle();
  // Save tells the message again and sends no PUT.
  EXPECT_EQ(editView().renders.last().errorMessage, "That event no longer exists.");
  EXPECT_EQ(requests(), std::vector<std::string>{"GET /events/e-1"});
  unmount(*router);

  auto edit = openEdit(loads(kDentist));
  // After a successful load, each 404 save shows the message and does not finish.
  for (int attempt = 0; attempt < 2; ++attempt) {
    transport().respond(404, gone);
    edit->didTapSave("Dentist", "");
    settle();
    EXPECT_EQ(editView().renders.last().errorMessage, "That event no longer exists.");
  }
  EXPECT_TRUE(log->empty());
  transport().respond(404, gone);
  edit->didConfirmDelete();
  settle();
  // A delete answered with 404 still finishes the form.
  EXPECT_EQ(*log, std::vector<std::string>{"didFinishEditEvent"});
}

}  // namespace
}  // namespace pelmora
