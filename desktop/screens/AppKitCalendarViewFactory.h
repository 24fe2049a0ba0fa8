#pragma once

#include "features/planner/calendar/CalendarContracts.h"

namespace pelmora {

// The calendar tab's factory. Its screen and forms are still to come: until then the tab shows an
// empty panel and the form factories give nothing (the empty tab never opens a form).
class AppKitCalendarViewFactory : public CalendarViewFactory {
 public:
  std::shared_ptr<CalendarView> create() override;
  std::shared_ptr<AddCalendarEventViewFactory> addCalendarEventViewFactory() override;
  std::shared_ptr<EditCalendarEventViewFactory> editCalendarEventViewFactory() override;
};

}  // namespace pelmora
