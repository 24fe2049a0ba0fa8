#include "features/planner/editcalendarevent/EditCalendarEventInteractor.h"

#include "features/planner/util/DateFormat.h"
#include "services/api/UnicodeWhitespace.h"

#include <exception>

namespace pelmora {

EditCalendarEventInteractor::EditCalendarEventInteractor(std::shared_ptr<EditCalendarEventPresentable> presenter,
                                                         std::shared_ptr<CalendarServiceInterface> calendarService,
                                                         std::string eventId, const Clock& clock)
    : PresentableInteractor(std::move(presenter)),
      calendarService_(std::move(calendarService)),
      eventId_(std::move(eventId)) {
  CalendarDate now = today(clock);
  year_ = now.year;
  month_ = now.month;
  day_ = now.day;
}

void EditCalendarEventInteractor::didBecomeActive() { activeScope().launch(loadTask()); }

// Deactivation cancels a running request; a later activation may send again.
void EditCalendarEventInteractor::willResignActive() { busy_ = false; }

void EditCalendarEventInteractor::presentState() {
  presenter()->present(title_, notes_, year_, month_, day_, hour_, minute_, allDay_);
}

Task<void> EditCalendarEventInteractor::loadTask() {
  std::optional<CalendarEvent> event;
  try {
    auto request = calendarService_->event(eventId_);
    event = co_await std::move(request);
  } catch (const std::exception&) {
    // A failed load counts as no event: the form opens with its defaults and no error.
  }
  takeOver(event);
  presentState();
}

void EditCalendarEventInteractor::takeOver(const std::optional<CalendarEvent>& event) {
  found_ = event.has_value();
  title_ = event ? event->title : "";
  notes_ = event ? event->notes : "";
  if (auto date = parseIsoDate(event ? event->date : "")) {
    year_ = date->year;
    month_ = date->month;
    day_ = date->day;
  }
  std::string time = event ? event->time : "";
  if (isBlank(time)) {
    allDay_ = true;
    return;
  }
  allDay_ = false;
  if (auto clockTime = parseHhmm(time)) {
    hour_ = clockTime->hour;
    minute_ = clockTime->minute;
  }
}

void EditCalendarEventInteractor::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  year_ = year;
  month_ = month;
  day_ = day;
  presentState();
}

void EditCalendarEventInteractor::setTime(std::int32_t hour, std::int32_t minute) {
  hour_ = hour;
  minute_ = minute;
  presentState();
}

// The time stays stored while the event is all day, so switching back shows it again.
void EditCalendarEventInteractor::setAllDay(bool allDay) {
  allDay_ = allDay;
  presentState();
}

void EditCalendarEventInteractor::save(const std::string& title, const std::string& notes) {
  if (!isActive() || busy_ || !found_ || !isDateYear(year_)) return;
  busy_ = true;
  std::string time = allDay_ ? "" : hhmm(hour_, minute_);
  activeScope().launch(run(calendarService_->update(eventId_, title, isoDate(year_, month_, day_), time, notes)));
}

void EditCalendarEventInteractor::openDeleteConfirmation() { presenter()->presentDeleteConfirmation(true); }

void EditCalendarEventInteractor::cancelDeleteConfirmation() { presenter()->presentDeleteConfirmation(false); }

// The confirmation is the view's business: the delete goes out whether or not it was shown.
void EditCalendarEventInteractor::deleteEvent() {
  if (!isActive() || busy_) return;
  busy_ = true;
  activeScope().launch(run(calendarService_->deleteEvent(eventId_)));
}

void EditCalendarEventInteractor::cancel() { finish(); }

Task<void> EditCalendarEventInteractor::run(Task<void> request) {
  try {
    co_await std::move(request);
  } catch (const std::exception&) {
    // The form shows no error: it stays open as it was, the confirmation included.
    busy_ = false;
    co_return;
  }
  busy_ = false;
  finish();
}

void EditCalendarEventInteractor::finish() {
  auto target = listener();
  if (!target) return;
  target->didFinishEditEvent(std::static_pointer_cast<EditCalendarEventInteractor>(shared_from_this()));
}

}  // namespace pelmora
