/*
 * Declares the component that takes the add-event view factory and calendar service from its
 * dependency once, at construction, and the builder that makes the unit's router for a listener.
 */
#pragma once

#include "features/planner/addcalendarevent/AddCalendarEventContracts.h"

#include <memory>

namespace pelmora {

class AddCalendarEventComponent final : public Component<AddCalendarEventDependency> {
 public:
  explicit AddCalendarEventComponent(std::shared_ptr<AddCalendarEventDependency> dependency);

  // Getters hand back the pointers fetched at construction, not fresh ones from the dependency.
  const std::shared_ptr<AddCalendarEventViewFactory>& viewFactory() const { return viewFactory_; }
  const std::shared_ptr<CalendarServiceInterface>& calendarService() const { return calendarService_; }

 private:
  std::shared_ptr<AddCalendarEventViewFactory> viewFactory_;
  std::shared_ptr<CalendarServiceInterface> calendarService_;
};

class AddCalendarEventBuilder final : public Builder<AddCalendarEventDependency>, public AddCalendarEventBuildable {
 public:
  using Builder::Builder;

  std::shared_ptr<AddCalendarEventRouting> build(std::weak_ptr<AddCalendarEventListener> listener) override;
};

}  // namespace pelmora
