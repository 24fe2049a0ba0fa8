/*
 * Assembles the sample detail unit. The component takes the view factory from the dependency once.
 * build makes a view from it, then builds the presenter, interactor and router around that same
 * view.
 */
#include "features/household/sampledetail/SampleDetailBuilder.h"

#include "features/household/sampledetail/SampleDetailInteractor.h"
#include "features/household/sampledetail/SampleDetailPresenter.h"
#include "features/household/sampledetail/SampleDetailRouter.h"

namespace pelmora {

SampleDetailComponent::SampleDetailComponent(std::shared_ptr<SampleDetailDependency> dependency)
    : Component(std::move(dependency)), viewFactory_(this->dependency()->sampleDetailViewFactory()) {}

std::shared_ptr<SampleDetailRouting> SampleDetailBuilder::build(std::weak_ptr<SampleDetailListener> listener) {
  auto component = std::make_shared<SampleDetailComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<SampleDetailPresenter>(view);
  auto interactor = std::make_shared<SampleDetailInteractor>(presenter);
  // Wires events upward: view to presenter, presenter to interactor, and interactor to the
  // listener that asked for the build.
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<SampleDetailRouter>(interactor, view);
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
