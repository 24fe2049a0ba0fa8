/*
 * Sets out the contracts of the add-calendar-event unit. The view reports picks and taps to its
 * delegate, the presenter, which forwards them to the presentable listener, the interactor. The
 * interactor pushes the whole schedule and any refusal back through the presentable, and the
 * presenter renders a view model. The listener hears when the form is done, and the dependency
 * supplies the view factory, the calendar service and the clock.
 */
#pragma once

#include "platform/time/Clock.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/calendar/CalendarServiceInterface.h"
#include "services/values/Record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// One rendered state of the form: the picked date and time as numbers, the labels drawn from them,
// and any refusal.
struct AddCalendarEventViewModel {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  bool allDay = false;
  // The presenter derives both labels from the numbers above and the allDay flag.
  std::string dateLabel;
  std::string timeLabel;
  // The reason the service gave for refusing the last save or delete; nothing once it is answered.
  std::optional<std::string> errorMessage = std::nullopt;

  PELMORA_RECORD(AddCalendarEventViewModel, year, month, day, hour, minute, allDay, dateLabel, timeLabel, errorMessage)
};

// The view's outlet, where each call is one user pick or tap; the title and notes arrive only with
// Save.
class AddCalendarEventViewDelegate {
 public:
  virtual ~AddCalendarEventViewDelegate() = default;
  virtual void setDate(std::int32_t year, std::int32_t month, std::int32_t day) = 0;
  virtual void setTime(std::int32_t hour, std::int32_t minute) = 0;
  virtual void setAllDay(bool allDay) = 0;
  virtual void didTapSave(const std::string& title, const std::string& notes) = 0;
  virtual void didTapCancel() = 0;
};

// The view as the presenter sees it: it holds its delegate weakly and draws each view model it is
// given.
class AddCalendarEventViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<AddCalendarEventViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<AddCalendarEventViewDelegate> delegate) = 0;
  virtual void renderAddCalendarEvent(const AddCalendarEventViewModel& viewModel) = 0;
};

class AddCalendarEventViewControllable : public virtual ViewControllable {};

// One object serves both as the presenter's viewable and as the router's view controllable.
class AddCalendarEventView : public AddCalendarEventViewable, public AddCalendarEventViewControllable {};

class AddCalendarEventViewFactory {
 public:
  virtual ~AddCalendarEventViewFactory() = default;
  virtual std::shared_ptr<AddCalendarEventView> create() = 0;
};

// Exposes this unit's view to whoever holds its router.
class AddCalendarEventRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<AddCalendarEventViewControllable> addCalendarEventViewControllable() const = 0;
};

class AddCalendarEventInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<AddCalendarEventRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<AddCalendarEventRouting> router) = 0;
};

// Told once the form is done, after a save or a cancel alike.
class AddCalendarEventListener {
 public:
  virtual ~AddCalendarEventListener() = default;
  virtual void didFinishAddEvent(std::shared_ptr<AddCalendarEventInteractable> child) = 0;
};

class AddCalendarEventPresentable {
 public:
  virtual ~AddCalendarEventPresentable() = default;
  // Shows a refusal, or takes the shown one away when `message` is empty.
  virtual void presentError(const std::optional<std::string>& message) = 0;
  // Hands over the whole schedule at once, not just the part that changed.
  virtual void present(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
                       bool allDay) = 0;
};

class AddCalendarEventPresentableListener {
 public:
  virtual ~AddCalendarEventPresentableListener() = default;
  virtual void setDate(std::int32_t year, std::int32_t month, std::int32_t day) = 0;
  virtual void setTime(std::int32_t hour, std::int32_t minute) = 0;
  virtual void setAllDay(bool allDay) = 0;
  virtual void save(const std::string& title, const std::string& notes) = 0;
  virtual void cancel() = 0;
};

class AddCalendarEventDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<AddCalendarEventViewFactory> addCalendarEventViewFactory() const = 0;
  virtual std::shared_ptr<CalendarServiceInterface> calendarService() const = 0;
  // Where "today" comes from; tests fix it.
  virtual std::shared_ptr<const Clock> clock() const { return SystemClock::shared(); }
};

// build takes the listener as a weak pointer, so the unit does not keep its parent alive.
class AddCalendarEventBuildable {
 public:
  virtual ~AddCalendarEventBuildable() = default;
  virtual std::shared_ptr<AddCalendarEventRouting> build(std::weak_ptr<AddCalendarEventListener> listener) = 0;
};

}  // namespace pelmora
