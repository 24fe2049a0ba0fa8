#pragma once

#include "platform/async/Task.h"
#include "services/calendar/CalendarEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The shared calendar. A refused status fails with a ServiceError whose message is the text to
// show; transport and reading failures pass through as they are.
class CalendarServiceInterface {
 public:
  virtual ~CalendarServiceInterface() = default;

  // In the server's order.
  virtual Task<std::vector<CalendarEvent>> fetch() = 0;
  // For the dashboard's summary line: any refused status gives an empty list instead of a failure.
  virtual Task<std::vector<CalendarEvent>> upcoming() = 0;
  // Nothing when the server does not know the id; an event the server says was deleted fails as
  // gone, in the server's words.
  virtual Task<std::optional<CalendarEvent>> event(std::string id) = 0;
  // An add and a change yield the event as the service stored it, with the state the next change
  // names (an answer that carries no event yields the one sent, naming none).
  virtual Task<CalendarEvent> add(std::string title, std::string date, std::string time, std::string notes) = 0;
  // A change or delete names the event's state it was made from (`seenVersion`, 0 for none): once
  // another member has changed the event since, the service refuses it and the error says so
  // (ServiceError::changed()).
  virtual Task<CalendarEvent> update(std::string id, std::string title, std::string date, std::string time,
                                     std::string notes, std::int64_t seenVersion = 0) = 0;
  // An event already deleted by someone else counts as deleted.
  virtual Task<void> deleteEvent(std::string id, std::int64_t seenVersion = 0) = 0;
};

}  // namespace pelmora
