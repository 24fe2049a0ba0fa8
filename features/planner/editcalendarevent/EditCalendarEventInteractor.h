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
// A refused save or delete leaves the form open with the reason. A load that got no answer is told,
// with a way to try again; nothing is saved until the event has been read.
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
  void retryLoad() override;

 protected:
  void didBecomeActive() override;
  void willResignActive() override;

 private:
  void presentState();
  void takeOver(const std::optional<CalendarEvent>& event);
  // Puts the wire date and time into the schedule; an unreadable date leaves the shown one.
  void showSchedule(const std::string& date, const std::string& time);
  void load();
  Task<void> loadTask();
  void finish();
  // The event anew, after a refusal because it changed: its state is taken over. After a save
  // (`sent` is what it sent), the fields are merged with the event as it is now.
  Task<RecordReadAgain> readAgain(std::optional<CalendarEvent> sent);

  std::shared_ptr<CalendarServiceInterface> calendarService_;
  std::weak_ptr<EditCalendarEventRouting> router_;
  const std::string eventId_;
  std::string title_;
  std::string notes_;
  EventSchedule schedule_;
  // An update goes out only over an event the load found: otherwise Save would overwrite the real
  // event with the empty defaults.
  bool found_ = false;
  // The event as last merged into the form, and its state, which a save names: one made from an
  // older copy is refused, and the form then reads the event again and merges.
  std::optional<CalendarEvent> seen_;
  std::int64_t version_ = 0;
  // The state of the event as last read, which a delete names.
  std::int64_t latestVersion_ = 0;
  bool loading_ = false;
  // The last load got no answer: the form shows no fields until a try again reads the event.
  bool loadFailed_ = false;
  // The service's words when the load found the event deleted: a Save says them again.
  std::optional<std::string> gone_;
  EditFormRequests requests_;
};

}  // namespace pelmora
