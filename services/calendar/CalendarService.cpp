#include "services/calendar/CalendarService.h"

#include "platform/json/JsonError.h"
#include "platform/json/JsonText.h"
#include "services/api/ApiRequest.h"
#include "services/calendar/CalendarEventDto.h"
#include "services/api/ServiceError.h"
#include "services/api/UrlEncoding.h"
#include "platform/time/LocalDateTime.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

using Api = std::shared_ptr<AuthenticatedApiClient>;

std::string eventPath(const std::string& id) { return "/events/" + encodePathSegment(id); }

std::string eventBody(std::string title, std::string date, std::string time, std::string notes,
                      std::int64_t seenVersion = 0) {
  return writeJson(EventBodyDto{std::move(title), std::move(date), std::move(time), std::move(notes), seenVersion});
}

std::vector<CalendarEvent> readEvents(const std::string& body) {
  std::vector<CalendarEvent> events;
  for (const CalendarEventDto& dto : readJson<std::vector<CalendarEventDto>>(body)) events.push_back(dto.toDomain());
  return events;
}

Task<std::vector<CalendarEvent>> fetchEvents(Api api) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Get, "/events");
  if (response.status != 200) throw failure(*api, response, "Couldn't load your calendar");
  co_return readEvents(response.body);
}

// The member's local now, "YYYY-MM-DDTHH:MM": the service may run in another time zone, and only
// the member's own clock says which of today's events are already over.
std::string upcomingPath(const Clock& clock) {
  LocalDateTime now = LocalDateTime::now(clock);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", now.year, now.month, now.day, now.hour, now.minute);
  return std::string("/events?upcoming=1&from=") + encodeQueryValue(text);
}

Task<std::vector<CalendarEvent>> fetchUpcoming(Api api, std::string path) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Get, path);
  if (response.status != 200) co_return std::vector<CalendarEvent>{};
  co_return readEvents(response.body);
}

Task<std::optional<CalendarEvent>> fetchEvent(Api api, std::string id) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Get, eventPath(id));
  if (response.status != 200) {
    ServiceError refused = failure(*api, response, "Couldn't load the event");
    // A 404 the service explains (the event was deleted) is told; a bare one is no event.
    if (response.status == 404 && !refused.gone()) co_return std::nullopt;
    throw refused;
  }
  co_return readJson<CalendarEventDto>(response.body).toDomain();
}

// The event as the service stored it, with its id and the state the next change names. A success
// without a readable event (a service that sends only the status) still saved it: it yields the
// event as sent, naming no state, and the next change is served as before.
Task<CalendarEvent> keepEvent(Api api, HttpMethod method, std::string path, std::string body,
                              std::vector<int> successes, CalendarEvent sent) {
  HttpResponse response = co_await sendTo(api, method, std::move(path), std::move(body));
  if (std::ranges::find(successes, response.status) == successes.end()) {
    throw failure(*api, response, "Couldn't save the event");
  }
  try {
    co_return readJson<CalendarEventDto>(response.body).toDomain();
  } catch (const JsonError&) {
    co_return sent;
  }
}

Task<void> removeEvent(Api api, std::string id, std::int64_t seenVersion) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Delete, withSeenVersion(eventPath(id), seenVersion));
  if (response.status == 204 || response.status == 200) co_return;
  ServiceError refused = failure(*api, response, "Couldn't delete the event");
  // An event another member deleted first is gone, as the user asked: that delete succeeds.
  if (!refused.gone()) throw refused;
}

}  // namespace

CalendarService::CalendarService(std::shared_ptr<AuthenticatedApiClient> api, std::shared_ptr<const Clock> clock)
    : api_(std::move(api)), clock_(std::move(clock)) {}

Task<std::vector<CalendarEvent>> CalendarService::fetch() { return fetchEvents(api_); }

Task<std::vector<CalendarEvent>> CalendarService::upcoming() { return fetchUpcoming(api_, upcomingPath(*clock_)); }

Task<std::optional<CalendarEvent>> CalendarService::event(std::string id) { return fetchEvent(api_, std::move(id)); }

Task<CalendarEvent> CalendarService::add(std::string title, std::string date, std::string time, std::string notes) {
  std::string body = eventBody(title, date, time, notes);
  CalendarEvent sent("", std::move(title), std::move(date), std::move(time), std::move(notes));
  return keepEvent(api_, HttpMethod::Post, "/events", std::move(body), {201, 200}, std::move(sent));
}

Task<CalendarEvent> CalendarService::update(std::string id, std::string title, std::string date, std::string time,
                                            std::string notes, std::int64_t seenVersion) {
  std::string body = eventBody(title, date, time, notes, seenVersion);
  CalendarEvent sent(id, std::move(title), std::move(date), std::move(time), std::move(notes));
  std::string path = eventPath(id);
  return keepEvent(api_, HttpMethod::Put, std::move(path), std::move(body), {200}, std::move(sent));
}

Task<void> CalendarService::deleteEvent(std::string id, std::int64_t seenVersion) {
  return removeEvent(api_, std::move(id), seenVersion);
}

}  // namespace pelmora
