/*
 * Builds an event form's date and time lines by formatting the numbers into wire texts and then
 * into their pretty forms.
 */
#include "features/planner/util/EventLabels.h"

#include "features/planner/util/DateFormat.h"

namespace pelmora {

std::string eventDateLabel(std::int32_t year, std::int32_t month, std::int32_t day) {
  if (!isDateYear(year)) return "";
  return prettyDateFull(isoDate(year, month, day));
}

std::string eventTimeLabel(bool allDay, std::int32_t hour, std::int32_t minute) {
  if (allDay) return "All day";
  return prettyTime(hhmm(hour, minute));
}

}  // namespace pelmora
