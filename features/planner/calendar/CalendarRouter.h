#pragma once

#include "features/planner/calendar/CalendarContracts.h"
#include "ribs/Router.h"

#include <memory>
#include <string>

namespace pelmora {

// Holds each form at most once; a route to a form already open changes nothing. A route away detaches
// the form and hides its view before it forgets the form (ChildRoute forgets first): the form is held
// until its view is gone, so a route to it while it closes finds it still open and does nothing.
class CalendarRouter final : public ViewableRouter<CalendarInteractable, CalendarViewControllable>,
                             public CalendarRouting {
 public:
  CalendarRouter(std::shared_ptr<CalendarInteractable> interactor, std::shared_ptr<CalendarViewControllable> view,
                 std::shared_ptr<AddCalendarEventBuildable> addBuilder,
                 std::shared_ptr<EditCalendarEventBuildable> editBuilder);

  void routeToAddEvent() override;
  void routeToEditEvent(const std::string& eventId) override;
  void routeAwayFromAddEvent() override;
  void routeAwayFromEditEvent() override;
  std::shared_ptr<CalendarViewControllable> calendarViewControllable() const override { return viewController(); }

 private:
  std::shared_ptr<AddCalendarEventBuildable> addBuilder_;
  std::shared_ptr<EditCalendarEventBuildable> editBuilder_;
  std::shared_ptr<AddCalendarEventRouting> addEvent_;
  std::shared_ptr<EditCalendarEventRouting> editEvent_;
};

}  // namespace pelmora
