#include "services/calendar/CalendarEventDto.h"

namespace pelmora {

CalendarEventDto CalendarEventDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("id"),        json.required<std::string>("title"),
          json.required<std::string>("date"),      json.optional<std::string>("time", ""),
          json.optional<std::string>("notes", ""), json.optional<std::int64_t>("version", 0)};
}

// The version travels through so that a later change or delete can name it.
CalendarEvent CalendarEventDto::toDomain() const { return CalendarEvent(id, title, date, time, notes, version); }

void EventBodyDto::toJson(JsonWriter& json) const {
  // The version is left out when it is 0, so an add never sends one.
  json.field("title", title)
      .field("date", date)
      .field("time", time)
      .field("notes", notes)
      .fieldOmitDefault("version", version, 0);
}

}  // namespace pelmora
