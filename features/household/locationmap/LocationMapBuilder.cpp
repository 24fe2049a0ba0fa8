/*
 * Builds the location map unit. A component made for this call reads the view factory and the
 * location service from the parent dependency. build then creates the view, presenter, interactor
 * and router, wires them together and returns the router.
 */
#include "features/household/locationmap/LocationMapBuilder.h"

#include "features/household/locationmap/LocationMapInteractor.h"
#include "features/household/locationmap/LocationMapPresenter.h"
#include "features/household/locationmap/LocationMapRouter.h"

namespace pelmora {

LocationMapComponent::LocationMapComponent(std::shared_ptr<LocationMapDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->locationMapViewFactory()),
      locationService_(this->dependency()->locationService()) {}

std::shared_ptr<LocationMapRouting> LocationMapBuilder::build(std::weak_ptr<LocationMapListener> listener) {
  // The component is not passed to anything, so it is released when build returns.
  auto component = std::make_shared<LocationMapComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<LocationMapPresenter>(view);
  auto interactor = std::make_shared<LocationMapInteractor>(presenter, component->locationService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  // setDelegate takes a weak_ptr, so the view does not keep the presenter alive.
  view->setDelegate(presenter);
  auto router = std::make_shared<LocationMapRouter>(interactor, view);
  // The interactor keeps the router only weakly, so the caller must hold the returned router.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
