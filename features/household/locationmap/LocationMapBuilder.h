/*
 * Declares the location map component and builder. The component copies the view factory and
 * location service from its dependency at construction. The builder turns that dependency into a
 * routed map unit.
 */
#pragma once

#include "features/household/locationmap/LocationMapContracts.h"

#include <memory>

namespace pelmora {

class LocationMapComponent : public Component<LocationMapDependency> {
 public:
  explicit LocationMapComponent(std::shared_ptr<LocationMapDependency> dependency);
  const std::shared_ptr<LocationMapViewFactory>& viewFactory() const { return viewFactory_; }
  // The interactor receives this service from the builder.
  const std::shared_ptr<LocationServiceInterface>& locationService() const { return locationService_; }

 private:
  std::shared_ptr<LocationMapViewFactory> viewFactory_;
  std::shared_ptr<LocationServiceInterface> locationService_;
};

class LocationMapBuilder final : public Builder<LocationMapDependency>, public LocationMapBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<LocationMapRouting> build(std::weak_ptr<LocationMapListener> listener) override;
};

}  // namespace pelmora
