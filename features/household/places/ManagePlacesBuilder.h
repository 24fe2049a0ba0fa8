/*
 * Declares the component that takes the page's view factory and location service from its
 * dependency, and the builder whose build turns that dependency into a wired router.
 */
#pragma once

#include "features/household/places/ManagePlacesContracts.h"

#include <memory>

namespace pelmora {

class ManagePlacesComponent : public Component<ManagePlacesDependency> {
 public:
  explicit ManagePlacesComponent(std::shared_ptr<ManagePlacesDependency> dependency);
  const std::shared_ptr<ManagePlacesViewFactory>& viewFactory() const { return viewFactory_; }
  const std::shared_ptr<LocationServiceInterface>& locationService() const { return locationService_; }

 private:
  // Both are read from the dependency once, in the constructor; the getters hand out these copies
  // and never ask the dependency again.
  std::shared_ptr<ManagePlacesViewFactory> viewFactory_;
  std::shared_ptr<LocationServiceInterface> locationService_;
};

class ManagePlacesBuilder final : public Builder<ManagePlacesDependency>, public ManagePlacesBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<ManagePlacesRouting> build(std::weak_ptr<ManagePlacesListener> listener) override;
};

}  // namespace pelmora
