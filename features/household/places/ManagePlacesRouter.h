/*
 * Declares the router, which attaches no children and only hands out the view it was built with as
 * the page's controllable view.
 */
#pragma once

#include "features/household/places/ManagePlacesContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class ManagePlacesRouter final : public ViewableRouter<ManagePlacesInteractable, ManagePlacesViewControllable>,
                                 public ManagePlacesRouting {
 public:
  using ViewableRouter::ViewableRouter;
  std::shared_ptr<ManagePlacesViewControllable> managePlacesViewControllable() const override {
    return viewController();
  }
};

}  // namespace pelmora
