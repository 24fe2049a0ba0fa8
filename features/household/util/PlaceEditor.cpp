#include "features/household/util/PlaceEditor.h"

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"

#include <utility>

namespace pelmora {

namespace {

// What the service stored comes to every screen with its list of places.
Task<void> edited(Task<Place> edit) { co_await std::move(edit); }

// Awaits `edit`; a failure goes to `refused` with its text (a caller that passed none lets it go:
// the service's next reload shows the places as it holds them). True when the edit succeeded.
Task<bool> told(Task<void> edit, const PlaceEditor::Refused& refused) {
  Attempt<void> done = co_await attempt(std::move(edit));
  if (done.succeeded()) co_return true;
  if (!refused) {
    std::move(done).ignoreFailure();
    co_return false;
  }
  refused(failureText(done.failure(), PlaceEditor::kRefusedText));
  co_return false;
}

Task<void> runUpdate(Task<void> edit, PlaceEditor::Refused refused) { co_await told(std::move(edit), refused); }

}  // namespace

PlaceEditor::PlaceEditor(std::shared_ptr<LocationServiceInterface> locationService)
    : locationService_(std::move(locationService)) {}

bool PlaceEditor::create(SupervisorScope& scope, const PlaceDraft& place, Saved saved, Refused refused) {
  if (creating_) return false;
  creating_ = true;
  scope.launch(runCreate(edited(locationService_->createPlace(place.name, place.address, place.latitude,
                                                              place.longitude, place.radiusMeters)),
                         form_, std::move(saved), std::move(refused)));
  return true;
}

Task<void> PlaceEditor::runCreate(Task<void> edit, std::int64_t form, Saved saved, Refused refused) {
  // A form begun since hears nothing of this one's answer.
  const Refused ownRefusal = [this, form, refused = std::move(refused)](const std::string& reason) {
    if (form == form_ && refused) refused(reason);
  };
  const bool done = co_await told(std::move(edit), ownRefusal);
  if (form == form_) creating_ = false;
  if (done && form == form_ && saved) saved();
}

void PlaceEditor::update(SupervisorScope& scope, const std::string& placeId, const PlaceDraft& place, Refused refused,
                         std::int64_t seenVersion) {
  scope.launch(runUpdate(edited(locationService_->updatePlace(placeId, place.name, place.address, place.latitude,
                                                              place.longitude, place.radiusMeters, seenVersion)),
                         refused));
}

void PlaceEditor::remove(SupervisorScope& scope, const std::string& placeId, Refused refused,
                         std::int64_t seenVersion) {
  if (!deleting_.insert(placeId).second) return;
  scope.launch(runRemove(placeId, seenVersion, std::move(refused)));
}

Task<void> PlaceEditor::runRemove(std::string placeId, std::int64_t seenVersion, Refused refused) {
  co_await told(locationService_->deletePlace(placeId, seenVersion), refused);
  deleting_.erase(placeId);
}

}  // namespace pelmora
