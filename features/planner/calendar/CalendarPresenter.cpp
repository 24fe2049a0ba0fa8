/*
 * Forwards the calendar view's taps to the presenter's listener and builds each event's row.
 */
#include "features/planner/calendar/CalendarPresenter.h"

#include "features/planner/util/DateFormat.h"

namespace pelmora {

void CalendarPresenter::didTapAddEvent() { forward(&CalendarPresentableListener::addEvent); }

void CalendarPresenter::didTapEvent(const std::string& id) { forward(&CalendarPresentableListener::editEvent, id); }

void CalendarPresenter::didDeleteEvent(const std::string& id) {
  forward(&CalendarPresentableListener::deleteEvent, id);
}

void CalendarPresenter::didPullToRefresh() { forward(&CalendarPresentableListener::refresh); }

void CalendarPresenter::didTapRetry() { forward(&CalendarPresentableListener::retry); }

CalendarEventRow CalendarPresenter::rowOf(const CalendarEvent& event) const {
  // The clock is read for each row and gives the current year, which decides whether the row's
  // date shows its year.
  return CalendarEventRow::of(event, today(*clock_).year);
}

}  // namespace pelmora
