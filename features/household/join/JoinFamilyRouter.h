/*
 * Router for the join page, which exposes its view controller through JoinFamilyRouting.
 */
#pragma once

#include "features/household/join/JoinFamilyContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class JoinFamilyRouter final : public ViewableRouter<JoinFamilyInteractable, JoinFamilyViewControllable>,
                               public JoinFamilyRouting {
 public:
  using ViewableRouter::ViewableRouter;
  // The view that the builder passed in along with the interactor.
  std::shared_ptr<JoinFamilyViewControllable> joinFamilyViewControllable() const override { return viewController(); }
};

}  // namespace pelmora
