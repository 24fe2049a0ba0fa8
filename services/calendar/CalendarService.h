#pragma once

#include "services/api/ApiClients.h"
#include "services/calendar/CalendarServiceInterface.h"
#include "platform/time/Clock.h"

#include <memory>

namespace pelmora {

// The shared calendar on the remote service. Keeps nothing between calls. Operations keep the client alive.
class CalendarService final : public CalendarServiceInterface {
 public:
  // `clock` gives the member's local now, which `upcoming` tells the service.
  explicit CalendarService(std::shared_ptr<AuthenticatedApiClient> api,
                           std::shared_ptr<const Clock> clock = SystemClock::shared());

  Task<std::vector<CalendarEvent>> fetch() override;
  Task<std::vector<CalendarEvent>> upcoming() override;
  Task<std::optional<CalendarEvent>> event(std::string id) override;
  Task<CalendarEvent> add(std::string title, std::string date, std::string time, std::string notes) override;
  Task<CalendarEvent> update(std::string id, std::string title, std::string date, std::string time, std::string notes,
                             std::int64_t seenVersion = 0) override;
  Task<void> deleteEvent(std::string id, std::int64_t seenVersion = 0) override;

 private:
  std::shared_ptr<AuthenticatedApiClient> api_;
  std::shared_ptr<const Clock> clock_;
};

}  // namespace pelmora
