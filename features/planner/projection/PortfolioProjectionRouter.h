/*
 * Declares the projection unit's router, which takes everything from the viewable router and adds
 * nothing.
 */
#pragma once

#include "features/planner/projection/PortfolioProjectionContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class PortfolioProjectionRouter final
    : public ViewableRouter<PortfolioProjectionInteractable, PortfolioProjectionViewControllable>,
      public PortfolioProjectionRouting {
 public:
  using ViewableRouter::ViewableRouter;
};

}  // namespace pelmora
