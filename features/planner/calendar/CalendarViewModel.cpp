#include "features/planner/calendar/CalendarViewModel.h"

#include "features/planner/util/DateFormat.h"
#include "services/api/RecordText.h"
#include "services/api/UnicodeWhitespace.h"

namespace pelmora {

CalendarEventRow CalendarEventRow::of(const CalendarEvent& event) {
  std::string timeLabel = isBlank(event.time) ? "All day" : prettyTime(event.time);
  return {event.id, event.title, prettyDateShort(event.date), std::move(timeLabel), event.notes};
}

std::string CalendarEventRow::toString() const {
  return "CalendarEventRow(id=" + id + ", title=" + title + ", dateLabel=" + dateLabel + ", timeLabel=" + timeLabel +
         ", notes=" + notes + ")";
}

std::string CalendarViewModel::toString() const {
  return "CalendarViewModel(events=" + record_text::listText(events) +
         ", isLoading=" + record_text::numberText(isLoading) +
         ", isRefreshing=" + record_text::numberText(isRefreshing) +
         ", errorMessage=" + record_text::orNull(errorMessage) + ", reradiLine=" + reradiLine + ")";
}

}  // namespace pelmora
