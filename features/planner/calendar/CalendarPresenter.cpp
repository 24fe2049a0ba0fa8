#include "features/planner/calendar/CalendarPresenter.h"

namespace pelmora {

void CalendarPresenter::render(CalendarViewModel next) {
  viewModel_ = std::move(next);
  view()->renderCalendar(viewModel_);
}

void CalendarPresenter::presentLoading() {
  CalendarViewModel next = viewModel_;
  next.isLoading = true;
  next.errorMessage.reset();
  render(std::move(next));
}

void CalendarPresenter::hideLoading() {
  CalendarViewModel next = viewModel_;
  next.isLoading = false;
  render(std::move(next));
}

void CalendarPresenter::present(const std::vector<CalendarEvent>& events) {
  CalendarViewModel next = viewModel_;
  next.events.clear();
  for (const CalendarEvent& event : events) next.events.push_back(CalendarEventRow::of(event));
  next.errorMessage.reset();
  render(std::move(next));
}

void CalendarPresenter::presentRefreshing(bool visible) {
  CalendarViewModel next = viewModel_;
  next.isRefreshing = visible;
  render(std::move(next));
}

void CalendarPresenter::presentError(const std::string& message) {
  CalendarViewModel next = viewModel_;
  next.isLoading = false;
  next.isRefreshing = false;
  next.errorMessage = message;
  render(std::move(next));
}

void CalendarPresenter::didTapAddEvent() { forward(&CalendarPresentableListener::addEvent); }

void CalendarPresenter::didTapEvent(const std::string& id) { forward(&CalendarPresentableListener::editEvent, id); }

void CalendarPresenter::didDeleteEvent(const std::string& id) {
  forward(&CalendarPresentableListener::deleteEvent, id);
}

void CalendarPresenter::didPullToRefresh() { forward(&CalendarPresentableListener::refresh); }

void CalendarPresenter::didTapRetry() { forward(&CalendarPresentableListener::retry); }

}  // namespace pelmora
