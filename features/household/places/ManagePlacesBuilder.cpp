/*
 * Assembles the manage-places unit: a component reads the view factory and location service from
 * the dependency, and build creates the view, presenter and interactor, wires them together and
 * returns the router. Events run from the view to the presenter and on to the interactor; the
 * interactor reaches back through the presenter and the location service.
 */
#include "features/household/places/ManagePlacesBuilder.h"

#include "features/household/places/ManagePlacesInteractor.h"
#include "features/household/places/ManagePlacesPresenter.h"
#include "features/household/places/ManagePlacesRouter.h"

namespace pelmora {

ManagePlacesComponent::ManagePlacesComponent(std::shared_ptr<ManagePlacesDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->managePlacesViewFactory()),
      locationService_(this->dependency()->locationService()) {}

std::shared_ptr<ManagePlacesRouting> ManagePlacesBuilder::build(std::weak_ptr<ManagePlacesListener> listener) {
  auto component = std::make_shared<ManagePlacesComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<ManagePlacesPresenter>(view);
  auto interactor = std::make_shared<ManagePlacesInteractor>(presenter, component->locationService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<ManagePlacesRouter>(interactor, view);
  // The interactor keeps this router only as a weak_ptr, so the router stays alive only while the
  // caller holds the one returned here.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
