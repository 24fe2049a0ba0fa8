/*
 * Assembles the invite child. Its component takes both the view factory and the family service
 * from the parent dependency, so the invite uses the parent's service rather than opening its own.
 * build then links the view, presenter, interactor and router in the same order as the household
 * builder and returns the router.
 */
#include "features/household/invite/FamilyInviteBuilder.h"

#include "features/household/invite/FamilyInviteInteractor.h"
#include "features/household/invite/FamilyInvitePresenter.h"
#include "features/household/invite/FamilyInviteRouter.h"

namespace pelmora {

FamilyInviteComponent::FamilyInviteComponent(std::shared_ptr<FamilyInviteDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->familyInviteViewFactory()),
      familyService_(this->dependency()->familyService()) {}

std::shared_ptr<FamilyInviteRouting> FamilyInviteBuilder::build(std::weak_ptr<FamilyInviteListener> listener) {
  auto component = std::make_shared<FamilyInviteComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<FamilyInvitePresenter>(view);
  auto interactor = std::make_shared<FamilyInviteInteractor>(presenter, component->familyService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<FamilyInviteRouter>(interactor, view);
  // The interactor keeps the router only weakly, so the caller must hold the returned router.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
