#pragma once

#include "services/values/Record.h"

#include <cstdint>
#include <string>
#include <utility>

namespace pelmora {

// One event of the shared calendar. `date` is "YYYY-MM-DD" and `time` "HH:MM" (24-hour), as the
// server sent them and never checked here; an empty or blank time is an all-day event. `version` is
// the state the service gave this copy (0: it gave none), named by a change or delete made from it.
struct CalendarEvent {
  CalendarEvent() = default;
  CalendarEvent(std::string id, std::string title, std::string date, std::string time, std::string notes,
                std::int64_t version = 0)
      : id(std::move(id)),
        title(std::move(title)),
        date(std::move(date)),
        time(std::move(time)),
        notes(std::move(notes)),
        version(version) {}

  std::string id;
  std::string title;
  std::string date;
  std::string time;
  std::string notes;
  std::int64_t version = 0;

  PELMORA_RECORD(CalendarEvent, id, title, date, time, notes, version)
};

}  // namespace pelmora
