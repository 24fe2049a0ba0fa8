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

struct EditCalendarEventViewModel {
  std::string title;
  std::string notes;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 9;
  std::int32_t minute = 0;
  bool allDay = false;
  std::string dateLabel;
  std::string timeLabel;
  bool showDeleteConfirmation = false;
  // The reason the service gave for refusing the last save or delete; nothing once it is answered.
  std::optional<std::string> errorMessage = std::nullopt;
  // Why the event is not shown: its load got no answer. The form then offers to try again.
  std::optional<std::string> loadFailure = std::nullopt;
  // Counts the times the failure was told: each new count is said again.
  std::int32_t loadFailureTold = 0;

  PELMORA_RECORD(EditCalendarEventViewModel, title, notes, year, month, day, hour, minute, allDay, dateLabel, timeLabel,
                 showDeleteConfirmation, errorMessage, loadFailure, loadFailureTold)
};

class EditCalendarEventViewDelegate {
 public:
  virtual ~EditCalendarEventViewDelegate() = default;
  virtual void setDate(std::int32_t year, std::int32_t month, std::int32_t day) = 0;
  virtual void setTime(std::int32_t hour, std::int32_t minute) = 0;
  virtual void setAllDay(bool allDay) = 0;
  virtual void didTapSave(const std::string& title, const std::string& notes) = 0;
  virtual void didTapDelete() = 0;
  virtual void didConfirmDelete() = 0;
  virtual void didCancelDelete() = 0;
  virtual void didTapCancel() = 0;
  virtual void didTapTryAgain() = 0;
};

class EditCalendarEventViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<EditCalendarEventViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<EditCalendarEventViewDelegate> delegate) = 0;
  virtual void renderEditCalendarEvent(const EditCalendarEventViewModel& viewModel) = 0;
};

class EditCalendarEventViewControllable : public virtual ViewControllable {};

class EditCalendarEventView : public EditCalendarEventViewable, public EditCalendarEventViewControllable {};

class EditCalendarEventViewFactory {
 public:
  virtual ~EditCalendarEventViewFactory() = default;
  virtual std::shared_ptr<EditCalendarEventView> create() = 0;
};

class EditCalendarEventRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<EditCalendarEventViewControllable> editCalendarEventViewControllable() const = 0;
};

class EditCalendarEventInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<EditCalendarEventRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<EditCalendarEventRouting> router) = 0;
};

// Told once the form is done: after a save, a delete or a cancel.
class EditCalendarEventListener {
 public:
  virtual ~EditCalendarEventListener() = default;
  virtual void didFinishEditEvent(std::shared_ptr<EditCalendarEventInteractable> child) = 0;
};

class EditCalendarEventPresentable {
 public:
  virtual ~EditCalendarEventPresentable() = default;
  // Shows a refusal, or takes the shown one away when `message` is empty.
  virtual void presentError(const std::optional<std::string>& message) = 0;
  virtual void present(const std::string& title, const std::string& notes, std::int32_t year, std::int32_t month,
                       std::int32_t day, std::int32_t hour, std::int32_t minute, bool allDay) = 0;
  virtual void presentDeleteConfirmation(bool visible) = 0;
  // Says the event could not be loaded (said again on each call), or takes that away once it is.
  virtual void presentLoadFailure(const std::optional<std::string>& message) = 0;
};

class EditCalendarEventPresentableListener {
 public:
  virtual ~EditCalendarEventPresentableListener() = default;
  virtual void setDate(std::int32_t year, std::int32_t month, std::int32_t day) = 0;
  virtual void setTime(std::int32_t hour, std::int32_t minute) = 0;
  virtual void setAllDay(bool allDay) = 0;
  virtual void save(const std::string& title, const std::string& notes) = 0;
  virtual void openDeleteConfirmation() = 0;
  virtual void deleteEvent() = 0;
  virtual void cancelDeleteConfirmation() = 0;
  virtual void cancel() = 0;
  virtual void retryLoad() = 0;
};

class EditCalendarEventDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<EditCalendarEventViewFactory> editCalendarEventViewFactory() const = 0;
  virtual std::shared_ptr<CalendarServiceInterface> calendarService() const = 0;
  // Where "today" comes from; tests fix it.
  virtual std::shared_ptr<const Clock> clock() const { return SystemClock::shared(); }
};

class EditCalendarEventBuildable {
 public:
  virtual ~EditCalendarEventBuildable() = default;
  virtual std::shared_ptr<EditCalendarEventRouting> build(std::weak_ptr<EditCalendarEventListener> listener,
                                                          const std::string& eventId) = 0;
};

}  // namespace pelmora
