/*
 * Declares the interfaces that join the calendar tab's parts. The view reports user actions to a
 * delegate and renders a view model, and the presenter tells its listener what the user asked for.
 * The interactor drives the presenter and the router, which shows and hides the event forms. The
 * dependency and buildable interfaces describe what the tab needs from its parent and how it is
 * made.
 */
#pragma once

#include "features/planner/addcalendarevent/AddCalendarEventContracts.h"
#include "features/planner/calendar/CalendarViewModel.h"
#include "features/planner/editcalendarevent/EditCalendarEventContracts.h"
#include "platform/time/Clock.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/api/ApiClients.h"
#include "services/calendar/CalendarEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// The ids here reach the router's routeToEditEvent and the service's deleteEvent, so they are
// event ids.
class CalendarViewDelegate {
 public:
  virtual ~CalendarViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didTapAddEvent() = 0;
  virtual void didTapEvent(const std::string& id) = 0;
  virtual void didDeleteEvent(const std::string& id) = 0;
  virtual void didPullToRefresh() = 0;
  virtual void didTapRetry() = 0;
};

class CalendarViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<CalendarViewDelegate> delegate() const = 0;
  // Takes a weak pointer, so the view does not keep its presenter alive.
  virtual void setDelegate(std::weak_ptr<CalendarViewDelegate> delegate) = 0;
  virtual void renderCalendar(const CalendarViewModel& viewModel) = 0;
};

// The host side of the view, where the router places and removes the form views.
class CalendarViewControllable : public virtual ViewControllable {
 public:
  virtual void showAddEvent(std::shared_ptr<AddCalendarEventViewControllable> child) = 0;
  virtual void hideAddEvent() = 0;
  virtual void showEditEvent(std::shared_ptr<EditCalendarEventViewControllable> child) = 0;
  virtual void hideEditEvent() = 0;
};

// One object plays both roles, so the presenter renders into the same view that the router uses to
// show forms.
class CalendarView : public CalendarViewable, public CalendarViewControllable {};

class CalendarViewFactory {
 public:
  virtual ~CalendarViewFactory() = default;
  virtual std::shared_ptr<CalendarView> create() = 0;
  virtual std::shared_ptr<AddCalendarEventViewFactory> addCalendarEventViewFactory() = 0;
  // The factory also supplies the forms' view factories, which the tab's component passes on.
  virtual std::shared_ptr<EditCalendarEventViewFactory> editCalendarEventViewFactory() = 0;
};

class CalendarRouting : public virtual ViewableRouting {
 public:
  virtual void routeToAddEvent() = 0;
  virtual void routeToEditEvent(const std::string& eventId) = 0;
  virtual void routeAwayFromAddEvent() = 0;
  virtual void routeAwayFromEditEvent() = 0;
  virtual std::shared_ptr<CalendarViewControllable> calendarViewControllable() const = 0;
};

// The parent only hosts the tab.
class CalendarListener {
 public:
  virtual ~CalendarListener() = default;
};

// The interactor is also the listener of both forms, so their finish calls come back to it.
class CalendarInteractable : public virtual Interactable,
                             public AddCalendarEventListener,
                             public EditCalendarEventListener {
 public:
  virtual std::shared_ptr<CalendarRouting> router() const = 0;
  // Held weakly, so the router is owned elsewhere.
  virtual void setRouter(std::weak_ptr<CalendarRouting> router) = 0;
};

class CalendarPresentableListener {
 public:
  virtual ~CalendarPresentableListener() = default;
  virtual void addEvent() = 0;
  virtual void editEvent(const std::string& id) = 0;
  virtual void deleteEvent(const std::string& id) = 0;
  virtual void refresh() = 0;
  virtual void retry() = 0;
};

class CalendarPresentable {
 public:
  virtual ~CalendarPresentable() = default;
  virtual void presentLoading() = 0;
  virtual void hideLoading() = 0;
  virtual void present(const std::vector<CalendarEvent>& events) = 0;
  virtual void presentRefreshing(bool visible) = 0;
  virtual void presentError(const std::string& message) = 0;
};

class CalendarDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<CalendarViewFactory> calendarViewFactory() const = 0;
  virtual std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const = 0;
  // Where the event forms take "today" from; tests fix it.
  virtual std::shared_ptr<const Clock> clock() const { return SystemClock::shared(); }
};

class CalendarBuildable {
 public:
  virtual ~CalendarBuildable() = default;
  virtual std::shared_ptr<CalendarRouting> build(std::weak_ptr<CalendarListener> listener) = 0;
};

}  // namespace pelmora
