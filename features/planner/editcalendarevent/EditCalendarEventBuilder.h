/*
 * Declares the builder for the edit-event form and the component that takes its view factory and
 * calendar service from the dependency once per build.
 */
#pragma once

#include "features/planner/editcalendarevent/EditCalendarEventContracts.h"

#include <memory>
#include <string>

namespace pelmora {

class EditCalendarEventComponent final : public Component<EditCalendarEventDependency> {
 public:
  explicit EditCalendarEventComponent(std::shared_ptr<EditCalendarEventDependency> dependency);

  const std::shared_ptr<EditCalendarEventViewFactory>& viewFactory() const { return viewFactory_; }
  const std::shared_ptr<CalendarServiceInterface>& calendarService() const { return calendarService_; }

 private:
  std::shared_ptr<EditCalendarEventViewFactory> viewFactory_;
  std::shared_ptr<CalendarServiceInterface> calendarService_;
};

class EditCalendarEventBuilder final : public Builder<EditCalendarEventDependency>, public EditCalendarEventBuildable {
 public:
  using Builder::Builder;

  // eventId names the event the form loads once it becomes active; build itself sends no request.
  std::shared_ptr<EditCalendarEventRouting> build(std::weak_ptr<EditCalendarEventListener> listener,
                                                  const std::string& eventId) override;
};

}  // namespace pelmora
