/*
 * Declares the map interactor. It holds the location service given by the builder and keeps the
 * router weakly. Its only work happens in didBecomeActive.
 */
#pragma once

#include "features/household/locationmap/LocationMapContracts.h"
#include "ribs/Interactor.h"

#include <memory>

namespace pelmora {

// Asks for location access, starts tracking and shows every household the service delivers.
class LocationMapInteractor final : public PresentableInteractor<LocationMapPresentable, LocationMapListener>,
                                    public LocationMapInteractable,
                                    public LocationMapPresentableListener {
 public:
  LocationMapInteractor(std::shared_ptr<LocationMapPresentable> presenter,
                        std::shared_ptr<LocationServiceInterface> locationService);

  std::shared_ptr<LocationMapRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<LocationMapRouting> router) override { router_ = std::move(router); }

 protected:
  // Each activation asks for authorization, starts tracking and starts a collection tied to the
  // active scope.
  void didBecomeActive() override;

 private:
  // Supplied by the builder from the component.
  std::shared_ptr<LocationServiceInterface> locationService_;
  std::weak_ptr<LocationMapRouting> router_;
};

}  // namespace pelmora
