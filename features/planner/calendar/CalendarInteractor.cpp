/*
 * Answers the calendar tab's requests. The events_ loader fetches, keeps and presents the event
 * list and shows the failure messages. This class decides when to load, starts deletes through the
 * loader, and opens or closes the forms through the router.
 */
#include "features/planner/calendar/CalendarInteractor.h"

namespace pelmora {

namespace {
constexpr const char* kLoadFailed = "Couldn't load your calendar.";
constexpr const char* kDeleteFailed = "Couldn't delete the event.";
constexpr const char* kRefreshFailed = "Couldn't refresh.";
}  // namespace

CalendarInteractor::CalendarInteractor(std::shared_ptr<CalendarPresentable> presenter,
                                       std::shared_ptr<CalendarServiceInterface> calendarService)
    : PresentableInteractor(presenter),
      calendarService_(std::move(calendarService)),
      events_(
          *this, presenter, [service = calendarService_] { return service->fetch(); }, kLoadFailed, kRefreshFailed) {}

void CalendarInteractor::didBecomeActive() { events_.load(); }

void CalendarInteractor::retry() { events_.load(); }

void CalendarInteractor::addEvent() {
  if (auto routing = router()) routing->routeToAddEvent();
}

void CalendarInteractor::editEvent(const std::string& id) {
  if (auto routing = router()) routing->routeToEditEvent(id);
}

void CalendarInteractor::deleteEvent(const std::string& id) {
  // Sends the version of the event as last loaded; if the id is not in the loaded list, 0 is sent.
  std::int64_t seen = 0;
  for (const CalendarEvent& event : events_.items()) {
    if (event.id == id) seen = event.version;
  }
  events_.changeThenReload(calendarService_->deleteEvent(id, seen), kDeleteFailed);
}

void CalendarInteractor::refresh() { events_.refresh(); }

void CalendarInteractor::didFinishAddEvent(std::shared_ptr<AddCalendarEventInteractable>) {
  // A missing router skips only the routing; the reload still runs.
  if (auto routing = router()) routing->routeAwayFromAddEvent();
  events_.load();
}

void CalendarInteractor::didFinishEditEvent(std::shared_ptr<EditCalendarEventInteractable>) {
  if (auto routing = router()) routing->routeAwayFromEditEvent();
  events_.load();
}

}  // namespace pelmora
