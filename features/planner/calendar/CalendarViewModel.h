#pragma once

#include "services/calendar/CalendarEvent.h"
#include "services/values/Record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

struct CalendarEventRow {
  std::string id;
  std::string title;
  std::string dateLabel;
  std::string timeLabel;
  std::string notes;

  // "Mar 5" and "9:05 AM", or "All day" for an event without a time.
  // The row of `event`; its date shows its year when that is not `currentYear`.
  static CalendarEventRow of(const CalendarEvent& event, std::int32_t currentYear);

  PELMORA_RECORD(CalendarEventRow, id, title, dateLabel, timeLabel, notes)
};

inline constexpr const char* kCalendarReradiLine = "A clear month ahead, sir. Shall I pencil in your first engagement?";

struct CalendarViewModel {
  std::vector<CalendarEventRow> events;
  bool isLoading = false;
  bool isRefreshing = false;
  std::optional<std::string> errorMessage;
  std::string reradiLine = kCalendarReradiLine;

  PELMORA_RECORD(CalendarViewModel, events, isLoading, isRefreshing, errorMessage, reradiLine)
};

}  // namespace pelmora
