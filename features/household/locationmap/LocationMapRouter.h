/*
 * Declares the map's leaf router, which only exposes its view controller so a parent can show the
 * map.
 */
#pragma once

#include "features/household/locationmap/LocationMapContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class LocationMapRouter final : public ViewableRouter<LocationMapInteractable, LocationMapViewControllable>,
                                public LocationMapRouting {
 public:
  using ViewableRouter::ViewableRouter;
  std::shared_ptr<LocationMapViewControllable> locationMapViewControllable() const override { return viewController(); }
};

}  // namespace pelmora
