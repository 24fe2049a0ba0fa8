/*
 * Test doubles for the calendar feature. Fake views record each view model they are asked to
 * render. FakeCalendarViewFactory keeps every calendar view it creates and hands out recording
 * form factories. The dependency fakes return whatever they were constructed with, and a listener
 * logs form completions. The calendar view and the listener append fixed strings to a shared
 * CallLog, so a test can check the order of form show, hide and finish calls across objects. A
 * test builds FakeCalendarViewFactory first, passes it into FakeCalendarDependency, builds the
 * calendar, then reaches the created views through views, addForms and editForms. The describe
 * helpers flatten view models into one string each, so expectations read as short text.
 */
#pragma once

#include "features/planner/calendar/CalendarBuilder.h"
#include "tests/features/planner/PlannerTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

// Records each add-form view model in order; tests reach the form's delegate through
// requireDelegate from the base.
class FakeAddCalendarEventView final : public WeakDelegateView<AddCalendarEventView, AddCalendarEventViewDelegate> {
 public:
  void renderAddCalendarEvent(const AddCalendarEventViewModel& viewModel) override { renders.record(viewModel); }
  Renders<AddCalendarEventViewModel> renders;
};

class FakeEditCalendarEventView final : public WeakDelegateView<EditCalendarEventView, EditCalendarEventViewDelegate> {
 public:
  void renderEditCalendarEvent(const EditCalendarEventViewModel& viewModel) override { renders.record(viewModel); }
  Renders<EditCalendarEventViewModel> renders;
};

using FakeAddCalendarEventViewFactory =
    RecordingFactory<AddCalendarEventViewFactory, AddCalendarEventView, FakeAddCalendarEventView>;
using FakeEditCalendarEventViewFactory =
    RecordingFactory<EditCalendarEventViewFactory, EditCalendarEventView, FakeEditCalendarEventView>;

// Logs the show and hide calls of the forms into the shared call log.
class FakeCalendarView final : public WeakDelegateView<CalendarView, CalendarViewDelegate> {
 public:
  explicit FakeCalendarView(CallLog log) : log_(std::move(log)) {}

  void renderCalendar(const CalendarViewModel& viewModel) override { renders.record(viewModel); }
  // shown keeps whichever child was passed in last, add or edit, so a later show replaces the
  // earlier pointer.
  void showAddEvent(std::shared_ptr<AddCalendarEventViewControllable> child) override {
    shown = std::move(child);
    log_->push_back("showAddEvent");
  }
  // Hide calls only log; shown still points at the last form shown.
  void hideAddEvent() override { log_->push_back("hideAddEvent"); }
  void showEditEvent(std::shared_ptr<EditCalendarEventViewControllable> child) override {
    shown = std::move(child);
    log_->push_back("showEditEvent");
  }
  void hideEditEvent() override { log_->push_back("hideEditEvent"); }

  Renders<CalendarViewModel> renders;
  // Holds the child form from the most recent show call and is never cleared here.
  std::shared_ptr<ViewControllable> shown;

 private:
  CallLog log_;
};

class FakeCalendarViewFactory final : public CalendarViewFactory {
 public:
  explicit FakeCalendarViewFactory(CallLog log) : log_(std::move(log)) {}

  // Each create call appends a new view, so the first calendar built is views.at(0); every view
  // shares this factory's log.
  std::shared_ptr<CalendarView> create() override {
    views.push_back(std::make_shared<FakeCalendarView>(log_));
    return views.back();
  }
  // The same addForms instance comes back on every call, so all add forms the calendar opens land
  // in addForms->views.
  std::shared_ptr<AddCalendarEventViewFactory> addCalendarEventViewFactory() override { return addForms; }
  std::shared_ptr<EditCalendarEventViewFactory> editCalendarEventViewFactory() override { return editForms; }

  std::vector<std::shared_ptr<FakeCalendarView>> views;
  // Public so tests can index the form views in creation order, as in addForms->views.back().
  std::shared_ptr<FakeAddCalendarEventViewFactory> addForms = std::make_shared<FakeAddCalendarEventViewFactory>();
  std::shared_ptr<FakeEditCalendarEventViewFactory> editForms = std::make_shared<FakeEditCalendarEventViewFactory>();

 private:
  CallLog log_;
};

// Returns the factory, API client and clock it was built with, unchanged, on each call.
class FakeCalendarDependency final : public CalendarDependency {
 public:
  FakeCalendarDependency(std::shared_ptr<CalendarViewFactory> factory, std::shared_ptr<AuthenticatedApiClient> api,
                         std::shared_ptr<const Clock> clock)
      : factory_(std::move(factory)), api_(std::move(api)), clock_(std::move(clock)) {}
  std::shared_ptr<CalendarViewFactory> calendarViewFactory() const override { return factory_; }
  std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const override { return api_; }
  std::shared_ptr<const Clock> clock() const override { return clock_; }

 private:
  std::shared_ptr<CalendarViewFactory> factory_;
  std::shared_ptr<AuthenticatedApiClient> api_;
  std::shared_ptr<const Clock> clock_;
};

// The forms' dependencies straight over a service, for the forms' own tests.
class FakeAddCalendarEventDependency final : public AddCalendarEventDependency {
 public:
  FakeAddCalendarEventDependency(std::shared_ptr<CalendarServiceInterface> service, std::shared_ptr<const Clock> clock)
      : service_(std::move(service)), clock_(std::move(clock)) {}
  std::shared_ptr<AddCalendarEventViewFactory> addCalendarEventViewFactory() const override { return factory; }
  std::shared_ptr<CalendarServiceInterface> calendarService() const override { return service_; }
  std::shared_ptr<const Clock> clock() const override { return clock_; }

  // Public so a form test can inspect the views the form under test creates.
  std::shared_ptr<FakeAddCalendarEventViewFactory> factory = std::make_shared<FakeAddCalendarEventViewFactory>();

 private:
  std::shared_ptr<CalendarServiceInterface> service_;
  std::shared_ptr<const Clock> clock_;
};

class FakeEditCalendarEventDependency final : public EditCalendarEventDependency {
 public:
  FakeEditCalendarEventDependency(std::shared_ptr<CalendarServiceInterface> service, std::shared_ptr<const Clock> clock)
      : service_(std::move(service)), clock_(std::move(clock)) {}
  std::shared_ptr<EditCalendarEventViewFactory> editCalendarEventViewFactory() const override { return factory; }
  std::shared_ptr<CalendarServiceInterface> calendarService() const override { return service_; }
  std::shared_ptr<const Clock> clock() const override { return clock_; }

  std::shared_ptr<FakeEditCalendarEventViewFactory> factory = std::make_shared<FakeEditCalendarEventViewFactory>();

 private:
  std::shared_ptr<CalendarServiceInterface> service_;
  std::shared_ptr<const Clock> clock_;
};

// Logs every finish of a form into the shared call log.
class RecordingEventFormListener final : public AddCalendarEventListener, public EditCalendarEventListener {
 public:
  // Shares the log with the calendar view, so finishes interleave with show and hide entries in
  // call order.
  explicit RecordingEventFormListener(CallLog log) : log_(std::move(log)) {}
  void didFinishAddEvent(std::shared_ptr<AddCalendarEventInteractable>) override {
    log_->push_back("didFinishAddEvent");
  }
  void didFinishEditEvent(std::shared_ptr<EditCalendarEventInteractable>) override {
    log_->push_back("didFinishEditEvent");
  }

 private:
  CallLog log_;
};

// One event as the server sends it.
inline std::string eventJson(const std::string& id, const std::string& title, const std::string& date,
                             const std::string& time, const std::string& notes = "") {
  // Values are concatenated as given with no escaping, so arguments need to be plain text; an
  // empty time goes out as "time":"", which the calendar tests expect to render as All day.
  return R"({"id":")" + id + R"(","title":")" + title + R"(","date":")" + date + R"(","time":")" + time +
         R"(","notes":")" + notes + R"("})";
}

// "[Dentist Mar 5 9:05 AM, Picnic Jul 1 All day]" plus the flags that are set.
inline std::string describe(const CalendarViewModel& model) {
  std::string text = "[";
  for (std::size_t i = 0; i < model.events.size(); ++i) {
    const CalendarEventRow& row = model.events[i];
    if (i > 0) text += ", ";
    text += row.title + " " + row.dateLabel + " " + row.timeLabel;
    // Notes appear in parentheses only when non-empty, e.g. "Dinner Mar 5 6:30 PM (Table for
    // four)".
    if (!row.notes.empty()) text += " (" + row.notes + ")";
  }
  text += "]";
  // Flags follow the closing bracket in a fixed order: loading, refreshing, then error, so an
  // empty list still loading reads "[] loading".
  if (model.isLoading) text += " loading";
  if (model.isRefreshing) text += " refreshing";
  // An error renders as "error=" plus the message, e.g. "[] error=Couldn't load your calendar
  // (500)."
  if (model.errorMessage) text += " error=" + *model.errorMessage;
  return text;
}

// Gives one line per view model in render order, so a whole render history compares against a list
// of strings.
inline std::vector<std::string> describe(const std::vector<CalendarViewModel>& models) {
  std::vector<std::string> lines;
  for (const CalendarViewModel& model : models) lines.push_back(describe(model));
  return lines;
}

}  // namespace pelmora::testing
