#include "features/household/places/ManagePlacesInteractor.h"

#include "platform/async/Attempt.h"

#include <vector>

namespace pelmora {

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
  editor_.update(
      activeScope(), placeId, place, [this](const std::string& reason) { presenter()->presentError(reason); },
      seenVersion(placeId));
}

void ManagePlacesInteractor::deletePlace(const std::string& placeId) {
  if (!isActive()) return;
  presenter()->presentError(std::nullopt);
  editor_.remove(
      activeScope(), placeId, [this](const std::string& reason) { presenter()->presentError(reason); },
      seenVersion(placeId));
}

std::int64_t ManagePlacesInteractor::seenVersion(const std::string& placeId) const {
  for (const Place& place : shown_) {
    if (place.id == placeId) return place.version;
  }
  return 0;
}

}  // namespace pelmora
