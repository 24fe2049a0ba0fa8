#include "features/planner/calendar/CalendarInteractor.h"

#include "features/support/FailureText.h"

#include <exception>

namespace pelmora {

namespace {
constexpr const char* kLoadFailed = "Couldn't load your calendar.";
constexpr const char* kDeleteFailed = "Couldn't delete the event.";
constexpr const char* kRefreshFailed = "Couldn't refresh.";
}  // namespace

CalendarInteractor::CalendarInteractor(std::shared_ptr<CalendarPresentable> presenter,
                                       std::shared_ptr<CalendarServiceInterface> calendarService)
    : PresentableInteractor(std::move(presenter)), calendarService_(std::move(calendarService)) {}

void CalendarInteractor::didBecomeActive() { load(); }

void CalendarInteractor::retry() { load(); }

void CalendarInteractor::load() {
  if (!isActive()) return;
  presenter()->presentLoading();
  activeScope().launch(loadTask());
}

void CalendarInteractor::addEvent() {
  if (auto routing = router()) routing->routeToAddEvent();
}

void CalendarInteractor::editEvent(const std::string& id) {
  if (auto routing = router()) routing->routeToEditEvent(id);
}

void CalendarInteractor::deleteEvent(const std::string& id) {
  if (!isActive()) return;
  presenter()->presentLoading();
  activeScope().launch(deleteTask(id));
}

void CalendarInteractor::refresh() {
  if (!isActive()) return;
  presenter()->presentRefreshing(true);
  activeScope().launch(refreshTask());
}

void CalendarInteractor::didFinishAddEvent(std::shared_ptr<AddCalendarEventInteractable>) {
  if (auto routing = router()) routing->routeAwayFromAddEvent();
  load();
}

void CalendarInteractor::didFinishEditEvent(std::shared_ptr<EditCalendarEventInteractable>) {
  if (auto routing = router()) routing->routeAwayFromEditEvent();
  load();
}

Task<void> CalendarInteractor::fetchAndShow() {
  auto fetch = calendarService_->fetch();
  events_ = co_await std::move(fetch);
  presenter()->hideLoading();
  presenter()->present(events_);
}

Task<void> CalendarInteractor::loadTask() {
  try {
    auto steps = fetchAndShow();
    co_await std::move(steps);
  } catch (const std::exception&) {
    presenter()->presentError(failureText(std::current_exception(), kLoadFailed));
  }
}

Task<void> CalendarInteractor::deleteTask(std::string id) {
  try {
    auto request = calendarService_->deleteEvent(std::move(id));
    co_await std::move(request);
    auto steps = fetchAndShow();
    co_await std::move(steps);
  } catch (const std::exception&) {
    presenter()->presentError(failureText(std::current_exception(), kDeleteFailed));
  }
}

Task<void> CalendarInteractor::refreshTask() {
  try {
    auto fetch = calendarService_->fetch();
    events_ = co_await std::move(fetch);
    presenter()->present(events_);
    presenter()->presentRefreshing(false);
  } catch (const std::exception&) {
    presenter()->presentError(failureText(std::current_exception(), kRefreshFailed));
  }
}

}  // namespace pelmora
