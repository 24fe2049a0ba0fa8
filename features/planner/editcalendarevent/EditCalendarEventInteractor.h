#pragma once

#include "features/planner/editcalendarevent/EditCalendarEventContracts.h"
#include "features/planner/util/EventSchedule.h"
#include "features/planner/util/EditFormRequests.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// One existing event: loads it by id, saves with an update, deletes after the view's confirmation.
// A refused save or delete leaves the form open with the reason; a failed load opens it silently.
class EditCalendarEventInteractor final
    : public PresentableInteractor<EditCalendarEventPresentable, EditCalendarEventListener>,
      public EditCalendarEventInteractable,
      public EditCalendarEventPresentableListener {
 public:
  // Until the load has answered, the form holds an all-day event of today by `clock` without texts.
  EditCalendarEventInteractor(std::shared_ptr<EditCalendarEventPresentable> presenter,
                              std::shared_ptr<CalendarServiceInterface> calendarService, std::string eventId,
                              const Clock& clock);

  std::shared_ptr<EditCalendarEventRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<EditCalendarEventRouting> router) override { router_ = std::move(router); }

  void setDate(std::int32_t year, std::int32_t month, std::int32_t day) override;
  void setTime(std::int32_t hour, std::int32_t minute) override;
  void setAllDay(bool allDay) override;
  void save(const std::string& title, const std::string& notes) override;
  void openDeleteConfirmation() override;
  void deleteEvent() override;
  void cancelDeleteConfirmation() override;
  void cancel() override;

 protected:
  void didBecomeActive() override;
  void willResignActive() override;

 private:
  void presentState();
  void takeOver(const std::optional<CalendarEvent>& event);
  Task<void> loadTask();
  void finish();
  // The event anew, after a refusal because it changed: its state is taken over.
  Task<RecordReadAgain> readAgain();

  std::shared_ptr<CalendarServiceInterface> calendarService_;
  std::weak_ptr<EditCalendarEventRouting> router_;
  const std::string eventId_;
  std::string title_;
  std::string notes_;
  EventSchedule schedule_;
  // An update goes out only over an event the load found: otherwise Save would overwrite the real
  // event with the empty defaults.
  bool found_ = false;
  // The state of the event as last read, named by a save or delete: one made from an older copy
  // is refused, and the form then reads the event again, keeping what was typed.
  std::int64_t version_ = 0;
  // The service's words when the load found the event deleted: a Save says them again.
  std::optional<std::string> gone_;
  EditFormRequests requests_;
};

}  // namespace pelmora
