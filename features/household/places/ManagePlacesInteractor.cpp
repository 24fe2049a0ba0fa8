#include "features/household/places/ManagePlacesInteractor.h"

#include "platform/async/Attempt.h"

#include <exception>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

// What the place holds now, as a sentence after the service's words.
std::string nowHolds(const Place& place) {
  std::string text = "It now reads \u201c" + place.name + "\u201d";
  if (place.address && !place.address->empty()) text += ", " + *place.address;
  return text + ", within " + std::to_string(place.radiusMeters) + " m.";
}

}  // namespace

ManagePlacesInteractor::ManagePlacesInteractor(std::shared_ptr<ManagePlacesPresentable> presenter,
                                               std::shared_ptr<LocationServiceInterface> locationService)
    : PresentableInteractor(std::move(presenter)), locationService_(locationService), editor_(locationService) {}

void ManagePlacesInteractor::didBecomeActive() {
  editor_.reset();
  presenter()->presentLoading();
  activeScope().launch(refreshPlaces());
  activeScope().launch(locationService_->places().collect([this](std::vector<Place> places) {
    shown_ = places;
    presenter()->present(places);
  }));
}

Task<void> ManagePlacesInteractor::refreshPlaces() {
  // A failed reload leaves the list as the service holds it.
  (co_await attempt(locationService_->refreshPlaces())).ignoreFailure();
}

void ManagePlacesInteractor::back() { forward(&ManagePlacesListener::didRequestClose, *this); }

void ManagePlacesInteractor::requestAddPlace() {
  // A new picker: its Save goes out even while an earlier picker's place is on its way.
  editor_.beginForm();
  presenter()->presentBeginAddPlace();
}

void ManagePlacesInteractor::createPlace(const PlaceDraft& place) {
  // Edits that arrive after deactivation have no scope to run in; they are dropped.
  if (!isActive()) return;
  // Saving again takes the last refusal away; a second Save while one is on its way sends nothing.
  presenter()->presentPickerError(std::nullopt);
  editor_.create(
      activeScope(), place, [this] { presenter()->presentPlaceSaved(); },
      [this](const std::string& reason) { presenter()->presentPickerError(reason); });
}

void ManagePlacesInteractor::updatePlace(const std::string& placeId, const PlaceDraft& place) {
  if (!isActive()) return;
  presenter()->presentError(std::nullopt);
  const std::int64_t seen = seenVersion(placeId);
  editor_.update(
      activeScope(), placeId, place,
      [this, placeId, seen](const std::string& reason) { refused(reason, placeId, seen, "Save again to keep yours."); },
      seen);
}

void ManagePlacesInteractor::deletePlace(const std::string& placeId) {
  if (!isActive()) return;
  presenter()->presentError(std::nullopt);
  const std::int64_t seen = seenVersion(placeId);
  editor_.remove(
      activeScope(), placeId,
      [this, placeId, seen](const std::string& reason) {
        refused(reason, placeId, seen, "Delete again to delete it anyway.");
      },
      seen);
}

void ManagePlacesInteractor::refused(const std::string& reason, const std::string& placeId, std::int64_t seen,
                                     const char* again) {
  if (isActive()) activeScope().launch(tellRefused(reason, placeId, seen, again));
}

Task<void> ManagePlacesInteractor::tellRefused(std::string reason, std::string placeId, std::int64_t seen,
                                               std::string again) {
  // The service read its places again before it answered: a place whose state is not the one the
  // edit named was changed by someone else, and the page says what it holds now and what a second
  // press does. Any other refusal is told as the service said it.
  Attempt<std::vector<Place>> read = co_await attempt<std::exception>(locationService_->places().first());
  if (!read.succeeded()) std::move(read).ignoreFailure();
  std::vector<Place> places = read.succeeded() ? std::move(read).value() : std::vector<Place>{};
  for (const Place& place : places) {
    if (place.id != placeId || seen == 0 || place.version == seen) continue;
    presenter()->presentError(reason + " " + nowHolds(place) + " " + again);
    co_return;
  }
  presenter()->presentError(reason);
}

std::int64_t ManagePlacesInteractor::seenVersion(const std::string& placeId) const {
  for (const Place& place : shown_) {
    if (place.id == placeId) return place.version;
  }
  return 0;
}

}  // namespace pelmora
