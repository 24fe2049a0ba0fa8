#pragma once

#include "features/household/util/PlaceDraft.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/location/LocationServiceInterface.h"
#include "services/location/Place.h"
#include "services/values/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// One saved place, copied one to one from the location service's record.
struct PlaceRow {
  std::string id;
  std::string name;
  std::optional<std::string> address;
  std::int32_t radiusMeters = 0;
  double latitude = 0;
  double longitude = 0;

  PELMORA_RECORD(PlaceRow, id, name, address, radiusMeters, latitude, longitude)
};

struct ManagePlacesViewModel {
  std::vector<PlaceRow> places;
  bool isLoading = false;
  // Each increase asks the view, once, to open its place picker.
  std::int64_t beginAddPlaceSignal = 0;
  // Each increase tells the view, once, that the service kept the new place: the picker closes.
  std::int64_t placeSavedSignal = 0;
  // Why the service refused the new place; the picker stays open and shows it.
  std::optional<std::string> pickerErrorMessage = std::nullopt;
  // Why the service refused a change or a deletion of a saved place; the page shows it.
  std::optional<std::string> errorMessage = std::nullopt;
  // Why the places are not shown: the page's load got no answer. The page then offers to try again.
  std::optional<std::string> loadFailure = std::nullopt;
  // Raised each time the load's failure is to be said (again).
  std::int32_t loadFailureTold = 0;

  PELMORA_RECORD(ManagePlacesViewModel, places, isLoading, beginAddPlaceSignal, placeSavedSignal, pickerErrorMessage,
                 errorMessage, loadFailure, loadFailureTold)
};

class ManagePlacesViewDelegate {
 public:
  virtual ~ManagePlacesViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didTapBack() = 0;
  virtual void didRequestAddPlace() = 0;
  virtual void didCreatePlace(const PlaceDraft& place) = 0;
  virtual void didUpdatePlace(const std::string& placeId, const PlaceDraft& place) = 0;
  virtual void didDeletePlace(const std::string& placeId) = 0;
  virtual void didTapTryAgain() = 0;
};

class ManagePlacesViewable : public virtual ViewControllable {
 public:
  // Held weakly by the view.
  virtual std::shared_ptr<ManagePlacesViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<ManagePlacesViewDelegate> delegate) = 0;
  virtual void renderManagePlaces(const ManagePlacesViewModel& viewModel) = 0;
};

class ManagePlacesViewControllable : public virtual ViewControllable {};

class ManagePlacesView : public virtual ManagePlacesViewable, public virtual ManagePlacesViewControllable {};

class ManagePlacesViewFactory {
 public:
  virtual ~ManagePlacesViewFactory() = default;
  virtual std::shared_ptr<ManagePlacesView> create() = 0;
};

class ManagePlacesDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<ManagePlacesViewFactory> managePlacesViewFactory() const = 0;
  virtual std::shared_ptr<LocationServiceInterface> locationService() const = 0;
};

class ManagePlacesRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<ManagePlacesViewControllable> managePlacesViewControllable() const = 0;
};

class ManagePlacesInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<ManagePlacesRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<ManagePlacesRouting> router) = 0;
};

class ManagePlacesListener {
 public:
  virtual ~ManagePlacesListener() = default;
  virtual void didRequestClose(ManagePlacesInteractable& interactor) = 0;
};

class ManagePlacesPresentable : public virtual Presentable {
 public:
  virtual void presentLoading() = 0;
  virtual void present(const std::vector<Place>& places) = 0;
  virtual void presentBeginAddPlace() = 0;
  // The new place was kept; the picker closes.
  virtual void presentPlaceSaved() = 0;
  // The picker's refusal, or none (a new attempt began).
  virtual void presentPickerError(const std::optional<std::string>& message) = 0;
  // The page's refusal of a change or deletion, or none.
  virtual void presentError(const std::optional<std::string>& message) = 0;
  // Says the places could not be loaded (said again on each call), or takes that away once they are.
  virtual void presentLoadFailure(const std::optional<std::string>& message) = 0;
};

class ManagePlacesPresentableListener {
 public:
  virtual ~ManagePlacesPresentableListener() = default;
  virtual void back() = 0;
  virtual void requestAddPlace() = 0;
  virtual void createPlace(const PlaceDraft& place) = 0;
  virtual void updatePlace(const std::string& placeId, const PlaceDraft& place) = 0;
  virtual void deletePlace(const std::string& placeId) = 0;
  virtual void retryLoad() = 0;
};

class ManagePlacesBuildable {
 public:
  virtual ~ManagePlacesBuildable() = default;
  virtual std::shared_ptr<ManagePlacesRouting> build(std::weak_ptr<ManagePlacesListener> listener) = 0;
};

}  // namespace pelmora
