#pragma once

#include "services/api/ApiClients.h"
#include "services/calendar/CalendarServiceInterface.h"

namespace pelmora {

// The shared calendar on the remote service. Keeps nothing between calls. `api` must outlive every
// operation started here.
class CalendarService final : public CalendarServiceInterface {
 public:
  explicit CalendarService(AuthenticatedApiClient& api);

  Task<std::vector<CalendarEvent>> fetch() override;
  Task<std::vector<CalendarEvent>> upcoming() override;
  Task<std::optional<CalendarEvent>> event(std::string id) override;
  Task<void> add(std::string title, std::string date, std::string time, std::string notes) override;
  Task<void> update(std::string id, std::string title, std::string date, std::string time, std::string notes) override;
  Task<void> deleteEvent(std::string id) override;

 private:
  AuthenticatedApiClient& api_;
};

}  // namespace pelmora
