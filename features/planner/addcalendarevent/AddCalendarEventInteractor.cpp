/*
 * Runs the add-event form. It keeps the schedule and presents it whole after each change. On Save
 * it sends the title, notes and schedule to the calendar service as a single request, which closes
 * the form on success or shows the reason on refusal. Cancel closes the form at once.
 */
#include "features/planner/addcalendarevent/AddCalendarEventInteractor.h"

#include "features/planner/util/DateFormat.h"

namespace pelmora {

namespace {

// The form closes once the event is kept, and the calendar reads it again: what was stored is the
// calendar's.
Task<void> added(Task<CalendarEvent> add) { co_await std::move(add); }

}  // namespace

AddCalendarEventInteractor::AddCalendarEventInteractor(std::shared_ptr<AddCalendarEventPresentable> presenter,
                                                       std::shared_ptr<CalendarServiceInterface> calendarService,
                                                       const Clock& clock)
    : PresentableInteractor(std::move(presenter)),
      calendarService_(std::move(calendarService)),
      schedule_(EventSchedule::on(today(clock))) {}

void AddCalendarEventInteractor::didBecomeActive() { presentState(); }

// Deactivation cancels a running save; a later activation may save again.
void AddCalendarEventInteractor::willResignActive() { save_.reset(); }

void AddCalendarEventInteractor::presentState() {
  const EventSchedule& s = schedule_;
  presenter()->present(s.year, s.month, s.day, s.hour, s.minute, s.allDay);
}

void AddCalendarEventInteractor::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  schedule_.setDate(year, month, day);
  presentState();
}

void AddCalendarEventInteractor::setTime(std::int32_t hour, std::int32_t minute) {
  schedule_.setTime(hour, minute);
  presentState();
}

void AddCalendarEventInteractor::setAllDay(bool allDay) {
  schedule_.allDay = allDay;
  presentState();
}

void AddCalendarEventInteractor::save(const std::string& title, const std::string& notes) {
  // A save is dropped while inactive, while no date is set, or when save_.begin() declines it.
  if (!isActive() || !schedule_.hasDate() || !save_.begin()) return;
  // A shown refusal is cleared before the new attempt.
  presenter()->presentError(std::nullopt);
  auto add = added(calendarService_->add(title, schedule_.wireDate(), schedule_.wireTime(), notes));
  // Success closes the form; a refusal keeps it open and shows the service's reason.
  activeScope().launch(save_.run(
      std::move(add), [this] { finish(); }, [this](const std::string& reason) { presenter()->presentError(reason); }));
}

void AddCalendarEventInteractor::cancel() { finish(); }

void AddCalendarEventInteractor::finish() {
  // The listener gets this interactor as its child handle, after a save and a cancel alike.
  forward(&AddCalendarEventListener::didFinishAddEvent,
          std::static_pointer_cast<AddCalendarEventInteractor>(shared_from_this()));
}

}  // namespace pelmora
