#include "features/planner/addcalendarevent/AddCalendarEventInteractor.h"

#include "features/planner/util/DateFormat.h"

#include <exception>

namespace pelmora {

AddCalendarEventInteractor::AddCalendarEventInteractor(std::shared_ptr<AddCalendarEventPresentable> presenter,
                                                       std::shared_ptr<CalendarServiceInterface> calendarService,
                                                       const Clock& clock)
    : PresentableInteractor(std::move(presenter)), calendarService_(std::move(calendarService)) {
  CalendarDate now = today(clock);
  year_ = now.year;
  month_ = now.month;
  day_ = now.day;
}

void AddCalendarEventInteractor::didBecomeActive() { presentState(); }

// Deactivation cancels a running save; a later activation may save again.
void AddCalendarEventInteractor::willResignActive() { saving_ = false; }

void AddCalendarEventInteractor::presentState() {
  presenter()->present(year_, month_, day_, hour_, minute_, allDay_);
}

void AddCalendarEventInteractor::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  year_ = year;
  month_ = month;
  day_ = day;
  presentState();
}

void AddCalendarEventInteractor::setTime(std::int32_t hour, std::int32_t minute) {
  hour_ = hour;
  minute_ = minute;
  presentState();
}

// The time stays stored while the event is all day, so switching back shows it again.
void AddCalendarEventInteractor::setAllDay(bool allDay) {
  allDay_ = allDay;
  presentState();
}

void AddCalendarEventInteractor::save(const std::string& title, const std::string& notes) {
  if (!isActive() || saving_ || !isDateYear(year_)) return;
  saving_ = true;
  std::string time = allDay_ ? "" : hhmm(hour_, minute_);
  activeScope().launch(saveTask(title, isoDate(year_, month_, day_), std::move(time), notes));
}

void AddCalendarEventInteractor::cancel() { finish(); }

Task<void> AddCalendarEventInteractor::saveTask(std::string title, std::string date, std::string time,
                                                std::string notes) {
  try {
    auto request = calendarService_->add(std::move(title), std::move(date), std::move(time), std::move(notes));
    co_await std::move(request);
  } catch (const std::exception&) {
    // The form shows no error: it stays open as it was.
    saving_ = false;
    co_return;
  }
  saving_ = false;
  finish();
}

void AddCalendarEventInteractor::finish() {
  auto target = listener();
  if (!target) return;
  target->didFinishAddEvent(std::static_pointer_cast<AddCalendarEventInteractor>(shared_from_this()));
}

}  // namespace pelmora
