/*
 * Calendar routes: listing, reading, adding, changing and deleting a household's events. readEvent
 * checks each body that is added or updated. The upcoming listing needs a "now" to filter from:
 * the member's local time when given in `from`, otherwise the service's. Reading, updating and
 * deleting a single event go through the shared record helpers, using the id prefix, store methods
 * and messages in kEvents.
 */
#include "server/api/Bounds.h"
#include "server/api/Call.h"
#include "server/api/HouseholdApi.h"
#include "server/api/RecordJson.h"
#include "server/api/RecordRoutes.h"
#include "server/api/WireDates.h"
#include "server/api/WireIds.h"
#include "server/api/WireText.h"
#include "platform/time/LocalDateTime.h"

#include <optional>
#include <string>
#include <utility>

namespace pelmora::server {

namespace {

// The upcoming list holds at most this many events.
constexpr int kUpcomingLimit = 10;

// The fields go in the record's order: id 0 (not yet stored), title, date, time, notes. An empty
// time means the event lasts all day.
EventRecord readEvent(const RequestBody& body) {
  EventRecord event{0, boundedText(body.text("title"), bounds::kEventTitle, "event's title"), body.text("date"),
                    body.text("time"), boundedText(body.text("notes"), bounds::kEventNotes, "notes")};
  if (isBlank(event.title)) throw Refusal(422, "Give the event a title.");
  if (!parseDate(event.date)) throw Refusal(422, "Give the date like 2024-03-05.");
  if (!event.time.empty() && !isTimeText(event.time))
    throw Refusal(422, "Give the time like 09:30, or none for all day.");
  return event;
}

// "YYYY-MM-DDTHH:MM": the asking member's own local now. Members live in other time zones than
// the service, so only they know which of today's events are still to come for them.
struct LocalNow {
  std::string date;
  std::string time;
};

// "2024-03-05T09:30" has 16 characters with 'T' at index 10, so it splits into "2024-03-05" and
// "09:30". Any other form gives nothing, and the caller falls back to the service's now.
std::optional<LocalNow> askedNow(const std::optional<std::string>& text) {
  if (!text || text->size() != 16 || (*text)[10] != 'T') return std::nullopt;
  LocalNow now{text->substr(0, 10), text->substr(11)};
  if (!parseDate(now.date) || !isTimeText(now.time)) return std::nullopt;
  return now;
}

// Hour and minute are padded to two digits, so they match the "HH:MM" form of a stored event's
// time.
LocalNow serviceNow(std::int64_t epochMillis) {
  LocalDateTime local = LocalDateTime::at(epochMillis);
  return {dateText(localDate(epochMillis)), padded(local.hour, 2) + ":" + padded(local.minute, 2)};
}

// Holds the missing-event and changed-since-opened answers that the shared get, update and delete
// helpers give.
const RecordKind<EventRecord> kEvents{kIdPrefixEvent,
                                      &HouseholdStore::event,
                                      &HouseholdStore::updateEvent,
                                      &HouseholdStore::deleteEvent,
                                      "That event no longer exists.",
                                      "Someone changed this event since you opened it."};

}  // namespace

Reply HouseholdApi::listEvents(Call& call) {
  // Only the exact value "1" turns on the upcoming listing; any other value lists every event.
  if (call.query("upcoming") == "1") {
    // Events not yet over: all-day events of that day and timed ones from that minute on. A client
    // that does not say its own now gets the service's.
    LocalNow now = askedNow(call.query("from")).value_or(serviceNow(call.store->now()));
    JsonListAnswer answer;
    call.store->eventsFrom(call.householdId, now.date, now.time, static_cast<int>(kUpcomingLimit),
                           answer.adder<EventRecord>());
    return std::move(answer).reply();
  }
  JsonListAnswer answer;
  call.store->events(call.householdId, answer.adder<EventRecord>());
  return std::move(answer).reply();
}

Reply HouseholdApi::getEvent(Call& call) {
  return jsonReply(200, toJson(call.record(kEvents.idPrefix, kEvents.find, kEvents.gone)));
}

Reply HouseholdApi::createEvent(Call& call) {
  EventRecord event = readEvent(call.body());
  requireRoom(call.store->rowCount(HouseholdRows::Events, call.householdId), bounds::kEvents, "events",
              "Delete one you no longer need to add another.");
  return jsonReply(201, toJson(call.store->addEvent(call.householdId, std::move(event))));
}

Reply HouseholdApi::updateEvent(Call& call) {
  // The body alone makes the new event; the reader ignores the current record, so an update
  // replaces every field.
  return updateRecord(call, kEvents, [](const RequestBody& body, const EventRecord&) { return readEvent(body); });
}

Reply HouseholdApi::deleteEvent(Call& call) { return deleteRecord(call, kEvents); }

}  // namespace pelmora::server
