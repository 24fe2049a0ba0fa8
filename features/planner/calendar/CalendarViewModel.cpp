/*
 * Builds one calendar row from an event, turning its date and time into labels.
 */
#include "features/planner/calendar/CalendarViewModel.h"

#include "features/planner/util/DateFormat.h"
#include "services/values/UnicodeWhitespace.h"

namespace pelmora {

CalendarEventRow CalendarEventRow::of(const CalendarEvent& event, std::int32_t currentYear) {
  // A time that is empty or only whitespace counts as all day.
  std::string timeLabel = isBlank(event.time) ? "All day" : prettyTime(event.time);
  return {event.id, event.title, prettyDateShort(event.date, currentYear), std::move(timeLabel), event.notes};
}

}  // namespace pelmora
