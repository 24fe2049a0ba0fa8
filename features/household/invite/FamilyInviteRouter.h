/*
 * Router for the invite page, which exposes its view controller to parents through
 * FamilyInviteRouting.
 */
#pragma once

#include "features/household/invite/FamilyInviteContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class FamilyInviteRouter final : public ViewableRouter<FamilyInviteInteractable, FamilyInviteViewControllable>,
                                 public FamilyInviteRouting {
 public:
  using ViewableRouter::ViewableRouter;
  // The same object the base router keeps as its view controller.
  std::shared_ptr<FamilyInviteViewControllable> familyInviteViewControllable() const override {
    return viewController();
  }
};

}  // namespace pelmora
