#include "features/planner/editcalendarevent/EditCalendarEventInteractor.h"

#include "features/planner/util/DateFormat.h"
#include "platform/async/Attempt.h"
#include "services/api/ServiceError.h"
#include "services/values/UnicodeWhitespace.h"

#include <exception>

namespace pelmora {

namespace {

// What the event holds now, as a sentence after the service's words.
std::string nowHolds(const CalendarEvent& event) {
  std::string text = "It now reads \u201c" + event.title + "\u201d on " + prettyDateFull(event.date);
  if (!isBlank(event.time)) text += " at " + prettyTime(event.time);
  return text + ".";
}

}  // namespace

EditCalendarEventInteractor::EditCalendarEventInteractor(std::shared_ptr<EditCalendarEventPresentable> presenter,
                                                         std::shared_ptr<CalendarServiceInterface> calendarService,
                                                         std::string eventId, const Clock& clock)
    : PresentableInteractor(std::move(presenter)),
      calendarService_(std::move(calendarService)),
      eventId_(std::move(eventId)),
      schedule_(EventSchedule::on(today(clock))),
      requests_([this] { finish(); }, [this](const std::string& reason) { this->presenter()->presentError(reason); }) {}

void EditCalendarEventInteractor::didBecomeActive() { activeScope().launch(loadTask()); }

// Deactivation cancels a running request; a later activation may send again.
void EditCalendarEventInteractor::willResignActive() { requests_.reset(); }

void EditCalendarEventInteractor::presentState() {
  const EventSchedule& s = schedule_;
  presenter()->present(title_, notes_, s.year, s.month, s.day, s.hour, s.minute, s.allDay);
}

Task<void> EditCalendarEventInteractor::loadTask() {
  Attempt<std::optional<CalendarEvent>> loaded = co_await attempt<std::exception>(calendarService_->event(eventId_));
  // A failed load counts as no event: the form opens with its defaults. An event another member
  // deleted is said to be gone, since nothing typed here could be saved.
  gone_ = loaded.succeeded() ? std::nullopt : goneReason(loaded.failure());
  takeOver(std::move(loaded).valueOr(std::nullopt));
  presentState();
  if (gone_) presenter()->presentError(gone_);
}

void EditCalendarEventInteractor::takeOver(const std::optional<CalendarEvent>& event) {
  found_ = event.has_value();
  version_ = event ? event->version : 0;
  title_ = event ? event->title : "";
  notes_ = event ? event->notes : "";
  if (auto date = parseIsoDate(event ? event->date : "")) schedule_.setDate(date->year, date->month, date->day);
  std::string time = event ? event->time : "";
  schedule_.allDay = isBlank(time);
  if (schedule_.allDay) return;
  if (auto clockTime = parseHhmm(time)) schedule_.setTime(clockTime->hour, clockTime->minute);
}

void EditCalendarEventInteractor::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  schedule_.setDate(year, month, day);
  presentState();
}

void EditCalendarEventInteractor::setTime(std::int32_t hour, std::int32_t minute) {
  schedule_.setTime(hour, minute);
  presentState();
}

void EditCalendarEventInteractor::setAllDay(bool allDay) {
  schedule_.allDay = allDay;
  presentState();
}

void EditCalendarEventInteractor::save(const std::string& title, const std::string& notes) {
  if (gone_ && isActive()) presenter()->presentError(gone_);
  if (!isActive() || !found_ || !schedule_.hasDate() || !requests_.beginSave()) return;
  presenter()->presentError(std::nullopt);
  auto update = calendarService_->update(eventId_, title, schedule_.wireDate(), schedule_.wireTime(), notes, version_);
  activeScope().launch(requests_.runSave(madeFromSeen(
      std::move(update), [this] { return readAgain(); }, "Save again to keep yours.", false)));
}

void EditCalendarEventInteractor::openDeleteConfirmation() { presenter()->presentDeleteConfirmation(true); }

void EditCalendarEventInteractor::cancelDeleteConfirmation() { presenter()->presentDeleteConfirmation(false); }

// The confirmation is the view's business: the delete goes out whether or not it was shown.
void EditCalendarEventInteractor::deleteEvent() {
  if (!isActive() || !requests_.beginDelete()) return;
  presenter()->presentError(std::nullopt);
  activeScope().launch(requests_.runDelete(madeFromSeen(
      calendarService_->deleteEvent(eventId_, version_), [this] { return readAgain(); },
      "Delete again to delete it anyway.", true)));
}

Task<RecordReadAgain> EditCalendarEventInteractor::readAgain() {
  Attempt<std::optional<CalendarEvent>> read = co_await attempt<std::exception>(calendarService_->event(eventId_));
  if (!read.succeeded()) {
    std::optional<std::string> gone = goneReason(read.failure());
    co_return gone ? RecordReadAgain::gone(std::move(gone)) : RecordReadAgain::unread();
  }
  std::optional<CalendarEvent> current = std::move(read).value();
  if (!current) co_return RecordReadAgain::gone(std::nullopt);
  // Only the state is taken over: the fields keep what was typed.
  version_ = current->version;
  co_return RecordReadAgain::current(nowHolds(*current));
}

void EditCalendarEventInteractor::cancel() { finish(); }

void EditCalendarEventInteractor::finish() {
  forward(&EditCalendarEventListener::didFinishEditEvent,
          std::static_pointer_cast<EditCalendarEventInteractor>(shared_from_this()));
}

}  // namespace pelmora
