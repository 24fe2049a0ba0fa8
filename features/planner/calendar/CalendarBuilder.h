/*
 * Declares the calendar tab's builder and its component, which forwards view factories and the
 * clock to the two event forms and hands them its single service.
 */
#pragma once

#include "features/planner/calendar/CalendarContracts.h"

#include <memory>

namespace pelmora {

// Makes the tab's one calendar service and shares it with both forms.
class CalendarComponent final : public Component<CalendarDependency>,
                                public AddCalendarEventDependency,
                                public EditCalendarEventDependency,
                                public std::enable_shared_from_this<CalendarComponent> {
 public:
  explicit CalendarComponent(std::shared_ptr<CalendarDependency> dependency);

  const std::shared_ptr<CalendarViewFactory>& viewFactory() const { return viewFactory_; }
  // Returns the same service instance on every call, the one made in the constructor.
  std::shared_ptr<CalendarServiceInterface> calendarService() const override { return calendarService_; }
  std::shared_ptr<AddCalendarEventViewFactory> addCalendarEventViewFactory() const override;
  std::shared_ptr<EditCalendarEventViewFactory> editCalendarEventViewFactory() const override;
  // Forwards the tab dependency's clock, so the forms and the tab's presenter use one clock.
  std::shared_ptr<const Clock> clock() const override { return dependency()->clock(); }
  // New builders on every call.
  std::shared_ptr<AddCalendarEventBuildable> addBuilder();
  std::shared_ptr<EditCalendarEventBuildable> editBuilder();

 private:
  std::shared_ptr<CalendarViewFactory> viewFactory_;
  std::shared_ptr<CalendarServiceInterface> calendarService_;
};

class CalendarBuilder final : public Builder<CalendarDependency>, public CalendarBuildable {
 public:
  using Builder::Builder;

  // Makes a fresh component, and with it a fresh service, on each call.
  std::shared_ptr<CalendarRouting> build(std::weak_ptr<CalendarListener> listener) override;
};

}  // namespace pelmora
