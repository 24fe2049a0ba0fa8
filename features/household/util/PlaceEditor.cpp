#include "features/household/util/PlaceEditor.h"

#include "platform/async/Attempt.h"

#include <exception>

namespace pelmora {

namespace {

// A failed edit leaves the places as the service holds them.
Task<void> ignoringFailure(Task<void> edit) { (co_await attempt(std::move(edit))).ignoreFailure(); }

}  // namespace

PlaceEditor::PlaceEditor(std::shared_ptr<LocationServiceInterface> locationService)
    : locationService_(std::move(locationService)) {}

void PlaceEditor::create(SupervisorScope& scope, const std::string& name, const std::optional<std::string>& address,
                         double latitude, double longitude, std::int32_t radiusMeters) {
  scope.launch(ignoringFailure(locationService_->createPlace(name, address, latitude, longitude, radiusMeters)));
}

void PlaceEditor::update(SupervisorScope& scope, const std::string& placeId, const std::string& name,
                         const std::optional<std::string>& address, double latitude, double longitude,
                         std::int32_t radiusMeters) {
  scope.launch(
      ignoringFailure(locationService_->updatePlace(placeId, name, address, latitude, longitude, radiusMeters)));
}

void PlaceEditor::remove(SupervisorScope& scope, const std::string& placeId) {
  if (!deleting_.insert(placeId).second) return;
  scope.launch(runRemove(placeId));
}

Task<void> PlaceEditor::runRemove(std::string placeId) {
  // A failed delete leaves the place listed, and it may be deleted again.
  (co_await attempt(locationService_->deletePlace(placeId))).ignoreFailure();
  deleting_.erase(placeId);
}

}  // namespace pelmora
