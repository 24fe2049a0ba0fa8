#pragma once

#include "services/calendar/CalendarServiceInterface.h"

#include <cstdint>
#include <vector>

namespace pelmora {

// A calendar kept in memory, seeded with three demo events, for running a unit or the whole core
// without the remote service. Nothing fails. Not thread-safe: callers serialise their calls.
class MockCalendarService final : public CalendarServiceInterface {
 public:
  MockCalendarService();

  // After a cancellable 350 ms pause, like a slow network; sorted by date, then time, stably.
  Task<std::vector<CalendarEvent>> fetch() override;
  // The same sorted list at once, past events included.
  Task<std::vector<CalendarEvent>> upcoming() override;
  Task<std::optional<CalendarEvent>> event(std::string id) override;
  // Ids run "evt-100", "evt-101", ...
  Task<CalendarEvent> add(std::string title, std::string date, std::string time, std::string notes) override;
  Task<CalendarEvent> update(std::string id, std::string title, std::string date, std::string time, std::string notes,
                             std::int64_t seenVersion = 0) override;
  Task<void> deleteEvent(std::string id, std::int64_t seenVersion = 0) override;

 private:
  std::vector<CalendarEvent> sorted() const;

  std::vector<CalendarEvent> events_;
  std::int64_t nextId_ = 100;
};

}  // namespace pelmora
