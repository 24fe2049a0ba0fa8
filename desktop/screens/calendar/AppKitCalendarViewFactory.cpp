/*
 * Builds the calendar tab's views: the tab's create() makes a new calendar holder, and each form
 * factory getter returns a new factory whose create() makes a new add or edit form holder.
 */
#include "desktop/screens/calendar/AppKitCalendarViewFactory.h"

#include "desktop/screens/calendar/CalendarViewHolder.h"
#include "desktop/screens/eventforms/AddCalendarEventViewHolder.h"
#include "desktop/screens/eventforms/EditCalendarEventViewHolder.h"

namespace pelmora {

std::shared_ptr<CalendarView> AppKitCalendarViewFactory::create() { return std::make_shared<CalendarViewHolder>(); }

std::shared_ptr<AddCalendarEventViewFactory> AppKitCalendarViewFactory::addCalendarEventViewFactory() {
  return std::make_shared<AppKitAddCalendarEventViewFactory>();
}

std::shared_ptr<EditCalendarEventViewFactory> AppKitCalendarViewFactory::editCalendarEventViewFactory() {
  return std::make_shared<AppKitEditCalendarEventViewFactory>();
}

// Every call makes a distinct holder object; no holder is reused between calls.
std::shared_ptr<AddCalendarEventView> AppKitAddCalendarEventViewFactory::create() {
  return std::make_shared<AddCalendarEventViewHolder>();
}

std::shared_ptr<EditCalendarEventView> AppKitEditCalendarEventViewFactory::create() {
  return std::make_shared<EditCalendarEventViewHolder>();
}

}  // namespace pelmora
