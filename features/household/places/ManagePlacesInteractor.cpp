#include "features/household/places/ManagePlacesInteractor.h"

#include "platform/async/Attempt.h"

#include <exception>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

constexpr const char* kNotLoaded = "Your places couldn't be loaded, so nothing here can be changed yet.";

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
  load();
  activeScope().launch(locationService_->places().collect([this](std::vector<Place> places) {
    shown_ = places;
    presenter()->present(places);
  }));
}

// Deactivation cancels a running load; a later activation loads again.
void ManagePlacesInteractor::willResignActive() { loading_ = false; }

void ManagePlacesInteractor::load() {
  if (loading_) return;
  loading_ = true;
  activeScope().launch(loadTask());
}

void ManagePlacesInteractor::retryLoad() {
  if (!isActive() || !loadFailed_) return;
  load();
}

Task<void> ManagePlacesInteractor::loadTask() {
  // A load that got no answer is said as such, with a way to try again: the page never shows the
  // copy it could not read (empty, or older) as if it were the household's places.
  Attempt<void> loaded = co_await attempt<std::exception>(locationService_->refreshPlaces());
  loading_ = false;
  const bool wasFailing = loadFailed_;
  loadFailed_ = !loaded.succeeded();
  if (loadFailed_) {
    std::move(loaded).ignoreFailure();
    presenter()->presentLoadFailure(kNotLoaded);
    co_return;
  }
  if (!wasFailing) co_return;
  // The places just read show as the failure goes, never the copy before them for a moment.
  Attempt<std::vector<Place>> read = co_await attempt<std::exception>(locationService_->places().first());
  std::vector<Place> now = std::move(read).valueOr(shown_);
  if (now != shown_) {
    shown_ = std::move(now);
    presenter()->present(shown_);
  }
  presenter()->presentLoadFailure(std::nullopt);
}

bool ManagePlacesInteractor::toldNotLoaded() {
  if (loadFailed_) presenter()->presentLoadFailure(kNotLoaded);
  return loadFailed_;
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
  if (!isActive() || toldNotLoaded()) return;
  presenter()->presentError(std::nullopt);
  const std::int64_t seen = seenVersion(placeId);
  editor_.update(
      activeScope(), placeId, place,
      [this, placeId, seen](const std::string& reason) { refused(reason, placeId, seen, "Save again to keep yours."); },
      seen);
}

void ManagePlacesInteractor::deletePlace(const std::string& placeId) {
  if (!isActive() || toldNotLoaded()) return;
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
