/*
 * Keeps one view model for the page and re-renders all of it to the view after each change the
 * interactor asks for, while view events go straight on to the interactor through forward.
 * Counters in the model act as one-shot signals, and the message setters skip the render when
 * nothing changed.
 */
#include "features/household/places/ManagePlacesPresenter.h"

namespace pelmora {

namespace {

// Takes every field the page shows; the place's version is not copied, so rows carry no version.
PlaceRow rowOf(const Place& place) {
  PlaceRow row;
  row.id = place.id;
  row.name = place.name;
  row.address = place.address;
  row.radiusMeters = place.radiusMeters;
  row.latitude = place.latitude;
  row.longitude = place.longitude;
  return row;
}

}  // namespace

void ManagePlacesPresenter::presentLoading() {
  viewModel_.isLoading = true;
  render();
}

void ManagePlacesPresenter::present(const std::vector<Place>& places) {
  viewModel_.places.clear();
  // Rebuilds the rows from scratch, so a removed place disappears; any list, even an empty one,
  // ends the loading state.
  for (const Place& place : places) viewModel_.places.push_back(rowOf(place));
  viewModel_.isLoading = false;
  render();
}

void ManagePlacesPresenter::presentBeginAddPlace() {
  // Clearing the picker error means a newly opened picker never shows the refusal left by the one
  // before.
  ++viewModel_.beginAddPlaceSignal;
  viewModel_.pickerErrorMessage.reset();
  render();
}

void ManagePlacesPresenter::presentPlaceSaved() {
  ++viewModel_.placeSavedSignal;
  viewModel_.pickerErrorMessage.reset();
  render();
}

void ManagePlacesPresenter::presentPickerError(const std::optional<std::string>& message) {
  // Equal values, two nullopts included, cause no render, so clearing an error that is not shown
  // costs nothing.
  if (viewModel_.pickerErrorMessage == message) return;
  viewModel_.pickerErrorMessage = message;
  render();
}

void ManagePlacesPresenter::presentError(const std::optional<std::string>& message) {
  if (viewModel_.errorMessage == message) return;
  viewModel_.errorMessage = message;
  render();
}

void ManagePlacesPresenter::presentLoadFailure(const std::optional<std::string>& message) {
  // Clearing when no failure is shown does nothing. Each message raises loadFailureTold, even when
  // the text is the same: two failed tries in a row move it from 1 to 2, so the view says the
  // failure again.
  if (!message && !viewModel_.loadFailure) return;
  viewModel_.loadFailure = message;
  if (message) ++viewModel_.loadFailureTold;
  render();
}

void ManagePlacesPresenter::didTapBack() { forward(&ManagePlacesPresentableListener::back); }

void ManagePlacesPresenter::didRequestAddPlace() { forward(&ManagePlacesPresentableListener::requestAddPlace); }

void ManagePlacesPresenter::didCreatePlace(const PlaceDraft& place) {
  forward(&ManagePlacesPresentableListener::createPlace, place);
}

void ManagePlacesPresenter::didUpdatePlace(const std::string& placeId, const PlaceDraft& place) {
  forward(&ManagePlacesPresentableListener::updatePlace, placeId, place);
}

void ManagePlacesPresenter::didDeletePlace(const std::string& placeId) {
  forward(&ManagePlacesPresentableListener::deletePlace, placeId);
}

void ManagePlacesPresenter::didTapTryAgain() { forward(&ManagePlacesPresentableListener::retryLoad); }

void ManagePlacesPresenter::render() { view()->renderManagePlaces(viewModel_); }

}  // namespace pelmora
