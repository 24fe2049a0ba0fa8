#pragma once

#include "features/planner/calendar/CalendarContracts.h"

namespace pelmora {

// The calendar tab's factories: a new holder on every create(), new factories for the forms.
class AppKitCalendarViewFactory final : public CalendarViewFactory {
 public:
  std::shared_ptr<CalendarView> create() override;
  std::shared_ptr<AddCalendarEventViewFactory> addCalendarEventViewFactory() override;
  std::shared_ptr<EditCalendarEventViewFactory> editCalendarEventViewFactory() override;
};

class AppKitAddCalendarEventViewFactory final : public AddCalendarEventViewFactory {
 public:
  std::shared_ptr<AddCalendarEventView> create() override;
};

class AppKitEditCalendarEventViewFactory final : public EditCalendarEventViewFactory {
 public:
  std::shared_ptr<EditCalendarEventView> create() override;
};

}  // namespace pelmora
