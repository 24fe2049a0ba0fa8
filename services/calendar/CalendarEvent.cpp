/*
 * Builds debug text for an event; `version` is left out, so copies differing only in version print
 * alike.
 */
#include "services/calendar/CalendarEvent.h"

namespace pelmora {

std::string CalendarEvent::toString() const {
  return "CalendarEvent(id=" + id + ", title=" + title + ", date=" + date + ", time=" + time + ", notes=" + notes + ")";
}

}  // namespace pelmora
