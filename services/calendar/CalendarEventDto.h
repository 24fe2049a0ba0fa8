#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/calendar/CalendarEvent.h"

#include <string>

namespace pelmora {

// One event as the server sends it; a missing time or notes reads as "".
struct CalendarEventDto {
  std::string id;
  std::string title;
  std::string date;
  std::string time;
  std::string notes;

  static CalendarEventDto fromJson(const JsonReader& json);
  CalendarEvent toDomain() const;

  bool operator==(const CalendarEventDto&) const = default;
  std::string toString() const;
};

// The body of an add or an update; every key is always written, so an all-day event sends "time":"".
struct EventBodyDto {
  std::string title;
  std::string date;
  std::string time;
  std::string notes;

  void toJson(JsonWriter& json) const;

  bool operator==(const EventBodyDto&) const = default;
  std::string toString() const;
};

}  // namespace pelmora
