#include "services/calendar/CalendarEventDto.h"

namespace pelmora {

CalendarEventDto CalendarEventDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("id"), json.required<std::string>("title"), json.required<std::string>("date"),
          json.optional<std::string>("time", ""), json.optional<std::string>("notes", "")};
}

CalendarEvent CalendarEventDto::toDomain() const { return CalendarEvent(id, title, date, time, notes); }

std::string CalendarEventDto::toString() const {
  return "CalendarEventDto(id=" + id + ", title=" + title + ", date=" + date + ", time=" + time + ", notes=" + notes +
         ")";
}

void EventBodyDto::toJson(JsonWriter& json) const {
  json.field("title", title).field("date", date).field("time", time).field("notes", notes);
}

std::string EventBodyDto::toString() const {
  return "EventBodyDto(title=" + title + ", date=" + date + ", time=" + time + ", notes=" + notes + ")";
}

}  // namespace pelmora
