/*
 * Builds the join page. A component gathers the view factory, the household service and the
 * contents reader, and build wires view, presenter, interactor and router into one unit whose
 * router it returns.
 */
#include "features/household/join/JoinFamilyBuilder.h"

#include "features/household/join/JoinFamilyInteractor.h"
#include "features/household/join/JoinFamilyPresenter.h"
#include "features/household/join/JoinFamilyRouter.h"

namespace pelmora {

// contents_ is built from familyService_, which is initialised above it, so both read the same
// service; this relies on familyService_ being declared before contents_.
JoinFamilyComponent::JoinFamilyComponent(std::shared_ptr<JoinFamilyDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->joinFamilyViewFactory()),
      familyService_(this->dependency()->familyService()),
      contents_(std::make_shared<HouseholdContents>(familyService_, this->dependency()->authenticatedApiClient())) {}

std::shared_ptr<JoinFamilyRouting> JoinFamilyBuilder::build(std::weak_ptr<JoinFamilyListener> listener,
                                                            std::optional<RefusedInvite> refused) {
  auto component = std::make_shared<JoinFamilyComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<JoinFamilyPresenter>(view);
  // refused goes to the interactor, which shows it when the unit becomes active.
  auto interactor = std::make_shared<JoinFamilyInteractor>(presenter, component->familyService(), component->contents(),
                                                           std::move(refused));
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<JoinFamilyRouter>(interactor, view);
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
