#include "features/household/locationmap/LocationMapInteractor.h"

namespace pelmora {

LocationMapInteractor::LocationMapInteractor(std::shared_ptr<LocationMapPresentable> presenter,
                                             std::shared_ptr<LocationServiceInterface> locationService)
    : PresentableInteractor(std::move(presenter)), locationService_(std::move(locationService)) {}

void LocationMapInteractor::didBecomeActive() {
  locationService_->requestAuthorization();
  locationService_->startTracking();
  // The collection ends with the active scope, so nothing renders once the unit resigns.
  activeScope().launch(
      locationService_->household().collect([this](Household household) { presenter()->presentHousehold(household); }));
}

}  // namespace pelmora
