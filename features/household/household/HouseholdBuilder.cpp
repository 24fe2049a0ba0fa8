/*
 * Assembles the household page. The component opens one FamilyService on the dependency's
 * authenticated API client and serves as the dependency of the invite and join children. build
 * then creates the view, presenter, interactor and router, links them in a fixed order and returns
 * the router.
 */
#include "features/household/household/HouseholdBuilder.h"

#include "features/household/household/HouseholdInteractor.h"
#include "features/household/household/HouseholdPresenter.h"
#include "features/household/household/HouseholdRouter.h"
#include "features/household/invite/FamilyInviteBuilder.h"
#include "features/household/join/JoinFamilyBuilder.h"
#include "services/household/FamilyService.h"

namespace pelmora {

HouseholdComponent::HouseholdComponent(std::shared_ptr<HouseholdDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->householdViewFactory()),
      familyService_(std::make_shared<FamilyService>(this->dependency()->authenticatedApiClient())) {}

std::shared_ptr<FamilyInviteViewFactory> HouseholdComponent::familyInviteViewFactory() const {
  return viewFactory_->familyInviteViewFactory();
}

std::shared_ptr<JoinFamilyViewFactory> HouseholdComponent::joinFamilyViewFactory() const {
  return viewFactory_->joinFamilyViewFactory();
}

std::shared_ptr<FamilyInviteBuildable> HouseholdComponent::inviteBuilder() {
  // shared_from_this needs the component to be owned by a shared_ptr, which build ensures with
  // make_shared; on a component not owned that way it throws std::bad_weak_ptr.
  return std::make_shared<FamilyInviteBuilder>(shared_from_this());
}

std::shared_ptr<JoinFamilyBuildable> HouseholdComponent::joinBuilder() {
  return std::make_shared<JoinFamilyBuilder>(shared_from_this());
}

std::shared_ptr<HouseholdRouting> HouseholdBuilder::build(std::weak_ptr<HouseholdListener> listener) {
  auto component = std::make_shared<HouseholdComponent>(dependency());
  auto view = component->viewFactory()->create();
  auto presenter = std::make_shared<HouseholdPresenter>(view);
  auto interactor = std::make_shared<HouseholdInteractor>(presenter, component->familyService());
  // Each listener link points upward: the view calls the presenter, the presenter calls the
  // interactor, and the interactor calls the caller's listener.
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router =
      std::make_shared<HouseholdRouter>(interactor, view, component->inviteBuilder(), component->joinBuilder());
  // The interactor keeps only a weak link back to the router, so routing calls reach the router
  // only while the caller holds the returned router.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
