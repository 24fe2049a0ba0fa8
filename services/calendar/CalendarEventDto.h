#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/calendar/CalendarEvent.h"
#include "services/values/Record.h"

#include <string>

namespace pelmora {

// One event as the server sends it; a missing time or notes reads as "", a missing version as 0.
struct CalendarEventDto {
  std::string id;
  std::string title;
  std::string date;
  std::string time;
  std::string notes;
  std::int64_t version = 0;

  static CalendarEventDto fromJson(const JsonReader& json);
  CalendarEvent toDomain() const;

  PELMORA_RECORD(CalendarEventDto, id, title, date, time, notes, version)
};

// The body of an add or an update; every key is always written, so an all-day event sends "time":"".
// An update names the state it was made from as "version" (left out when 0: none known).
struct EventBodyDto {
  std::string title;
  std::string date;
  std::string time;
  std::string notes;
  std::int64_t version = 0;

  void toJson(JsonWriter& json) const;

  PELMORA_RECORD(EventBodyDto, title, date, time, notes, version)
};

}  // namespace pelmora
