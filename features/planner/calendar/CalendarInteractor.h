#pragma once

#include "features/planner/calendar/CalendarContracts.h"
#include "features/planner/util/TabListLoader.h"
#include "ribs/Interactor.h"
#include "services/calendar/CalendarServiceInterface.h"

#include <memory>
#include <string>

namespace pelmora {

// The household's events: loads them when active, opens the two event forms and reloads whenever
// one closes.
class CalendarInteractor final : public PresentableInteractor<CalendarPresentable, CalendarListener>,
                                 public CalendarInteractable,
                                 public CalendarPresentableListener {
 public:
  CalendarInteractor(std::shared_ptr<CalendarPresentable> presenter,
                     std::shared_ptr<CalendarServiceInterface> calendarService);

  std::shared_ptr<CalendarRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<CalendarRouting> router) override { router_ = std::move(router); }

  void addEvent() override;
  void editEvent(const std::string& id) override;
  void deleteEvent(const std::string& id) override;
  void refresh() override;
  void retry() override;

  void didFinishAddEvent(std::shared_ptr<AddCalendarEventInteractable> child) override;
  void didFinishEditEvent(std::shared_ptr<EditCalendarEventInteractable> child) override;

 protected:
  void didBecomeActive() override;

 private:
  std::shared_ptr<CalendarServiceInterface> calendarService_;
  std::weak_ptr<CalendarRouting> router_;
  // The events last loaded, handed to the presenter as they are.
  TabListLoader<CalendarEvent, CalendarPresentable> events_;
};

}  // namespace pelmora
