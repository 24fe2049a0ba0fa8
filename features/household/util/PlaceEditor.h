#pragma once

#include "platform/async/SupervisorScope.h"
#include "platform/async/Task.h"
#include "services/location/LocationServiceInterface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace pelmora {

// Hands the user's place edits to the location service without waiting for them. The service
// reloads its places after each edit, and its stream brings the new list to every screen. A
// failed edit is dropped here: the places stay as the service holds them and the next reload
// shows the truth. One deletion per place at a time, so a double click deletes once.
class PlaceEditor {
 public:
  explicit PlaceEditor(std::shared_ptr<LocationServiceInterface> locationService);

  void create(SupervisorScope& scope, const std::string& name, const std::optional<std::string>& address,
              double latitude, double longitude, std::int32_t radiusMeters);
  void update(SupervisorScope& scope, const std::string& placeId, const std::string& name,
              const std::optional<std::string>& address, double latitude, double longitude, std::int32_t radiusMeters);
  void remove(SupervisorScope& scope, const std::string& placeId);
  // Forgets deletions whose tasks ended with the scope they ran in.
  void reset() { deleting_.clear(); }

 private:
  Task<void> runRemove(std::string placeId);

  std::shared_ptr<LocationServiceInterface> locationService_;
  std::set<std::string> deleting_;
};

}  // namespace pelmora
