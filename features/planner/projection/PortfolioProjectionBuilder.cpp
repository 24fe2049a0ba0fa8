/*
 * Builds the calculator page. The component reads the view factory from the dependency once. build
 * then creates the view, presenter and interactor, links them in both directions, and returns the
 * router made from the interactor and the view.
 */
#include "features/planner/projection/PortfolioProjectionBuilder.h"

#include "features/planner/projection/PortfolioProjectionInteractor.h"
#include "features/planner/projection/PortfolioProjectionPresenter.h"
#include "features/planner/projection/PortfolioProjectionRouter.h"

namespace pelmora {

PortfolioProjectionComponent::PortfolioProjectionComponent(std::shared_ptr<PortfolioProjectionDependency> dependency)
    : Component(std::move(dependency)), viewFactory_(this->dependency()->portfolioProjectionViewFactory()) {}

std::shared_ptr<PortfolioProjectionRouting> PortfolioProjectionBuilder::build(
    std::weak_ptr<PortfolioProjectionListener> listener) {
  auto component = std::make_shared<PortfolioProjectionComponent>(dependency());
  auto view = component->portfolioProjectionViewFactory()->create();
  auto presenter = std::make_shared<PortfolioProjectionPresenter>(view);
  auto interactor = std::make_shared<PortfolioProjectionInteractor>(presenter);
  // The interactor listens to the presenter, and the presenter listens to the view through its
  // weak delegate link.
  interactor->setListener(listener);
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<PortfolioProjectionRouter>(interactor, view);
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
