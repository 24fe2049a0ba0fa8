#include "server/api/Bounds.h"
#include "server/api/Call.h"
#include "server/api/HouseholdApi.h"
#include "server/api/RecordJson.h"
#include "server/api/RecordRoutes.h"
#include "server/api/WireDates.h"
#include "server/api/WireIds.h"
#include "server/api/WireText.h"

#include <string>
#include <utility>

namespace pelmora::server {

namespace {

constexpr int kUpcomingLimit = 10;

EventRecord readEvent(const RequestBody& body) {
  EventRecord event{0, boundedText(body.text("title"), bounds::kEventTitle, "event's title"), body.text("date"),
                    body.text("time"), boundedText(body.text("notes"), bounds::kEventNotes, "notes")};
  if (isBlank(event.title)) throw Refusal(422, "Give the event a title.");
  if (!parseDate(event.date)) throw Refusal(422, "Give the date like 2024-03-05.");
  if (!event.time.empty() && !isTimeText(event.time))
    throw Refusal(422, "Give the time like 09:30, or none for all day.");
  return event;
}

const RecordKind<EventRecord> kEvents{kIdPrefixEvent, &HouseholdStore::event, &HouseholdStore::updateEvent,
                                      &HouseholdStore::deleteEvent, "That event no longer exists."};

}  // namespace

Reply HouseholdApi::listEvents(Call& call) {
  if (call.query("upcoming") == "1") {
    std::string today = dateText(localDate(call.store->now()));
    return jsonListReply(call.store->eventsFrom(call.householdId, today, static_cast<int>(kUpcomingLimit)));
  }
  return jsonListReply(call.store->events(call.householdId));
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
  return updateRecord(call, kEvents, [](const RequestBody& body, const EventRecord&) { return readEvent(body); });
}

Reply HouseholdApi::deleteEvent(Call& call) { return deleteRecord(call, kEvents); }

}  // namespace pelmora::server
