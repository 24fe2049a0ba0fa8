#pragma once

#include "features/planner/addcalendarevent/AddCalendarEventContracts.h"
#include "features/planner/util/EventSchedule.h"
#include "features/planner/util/SingleRequest.h"
#include "ribs/Interactor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pelmora {

// A new event. The date and time live here; the title and notes stay in the view until Save.
// A refused save leaves the form open with the reason.
class AddCalendarEventInteractor final
    : public PresentableInteractor<AddCalendarEventPresentable, AddCalendarEventListener>,
      public AddCalendarEventInteractable,
      public AddCalendarEventPresentableListener {
 public:
  // Starts on today's date by `clock`, at 9:00, not all day.
  AddCalendarEventInteractor(std::shared_ptr<AddCalendarEventPresentable> presenter,
                             std::shared_ptr<CalendarServiceInterface> calendarService, const Clock& clock);

  std::shared_ptr<AddCalendarEventRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<AddCalendarEventRouting> router) override { router_ = std::move(router); }

  void setDate(std::int32_t year, std::int32_t month, std::int32_t day) override;
  void setTime(std::int32_t hour, std::int32_t minute) override;
  void setAllDay(bool allDay) override;
  void save(const std::string& title, const std::string& notes) override;
  void cancel() override;

 protected:
  void didBecomeActive() override;
  void willResignActive() override;

 private:
  void presentState();
  void finish();

  std::shared_ptr<CalendarServiceInterface> calendarService_;
  std::weak_ptr<AddCalendarEventRouting> router_;
  EventSchedule schedule_;
  SingleRequest save_;
};

}  // namespace pelmora
