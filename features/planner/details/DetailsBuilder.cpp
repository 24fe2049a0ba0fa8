/*
 * Builds the details page for one item and the builders for its tabs, with the component serving
 * as the tabs' dependency.
 */
#include "features/planner/details/DetailsBuilder.h"

#include "features/planner/details/DetailsPresenter.h"
#include "features/planner/details/DetailsRouter.h"
#include "features/planner/details/tab/DetailTabBuilder.h"

namespace pelmora {

DetailsComponent::DetailsComponent(std::shared_ptr<DetailsDependency> dependency)
    : Component(std::move(dependency)), viewFactory_(this->dependency()->detailsViewFactory()) {}

std::shared_ptr<DetailTabViewFactory> DetailsComponent::detailTabViewFactory() const {
  // Asks the page factory only on the first call and caches the answer; the member is mutable so
  // this const method can fill it.
  if (!tabViewFactory_) tabViewFactory_ = viewFactory_->detailTabViewFactory();
  return tabViewFactory_;
}

std::shared_ptr<DetailTabBuildable> DetailsComponent::detailTabBuilder() {
  // Each call makes a new builder around this component, which must be owned by a shared_ptr for
  // shared_from_this to work.
  return std::make_shared<DetailTabBuilder>(std::shared_ptr<DetailTabDependency>(shared_from_this()));
}

std::shared_ptr<DetailsRouting> DetailsBuilder::build(std::weak_ptr<DetailsListener> listener, const Item& item) {
  auto component = std::make_shared<DetailsComponent>(dependency());
  auto view = component->detailsViewFactory()->create();
  auto presenter = std::make_shared<DetailsPresenter>(view);
  // Every page from one builder writes its insights lines to that builder's output_.
  auto interactor = std::make_shared<DetailsInteractor>(presenter, item, output_);
  interactor->setListener(listener);
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<DetailsRouter>(interactor, view, component->detailTabBuilder());
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
