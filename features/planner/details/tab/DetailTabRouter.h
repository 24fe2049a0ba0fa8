/*
 * Routes a tab, which has no children; it only hands its view controller to the parent as the
 * tab's view.
 */
#pragma once

#include "features/planner/details/tab/DetailTabContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class DetailTabRouter final : public ViewableRouter<DetailTabInteractable, DetailTabViewControllable>,
                              public DetailTabRouting {
 public:
  using ViewableRouter::ViewableRouter;
  std::shared_ptr<DetailTabViewControllable> detailTabViewControllable() const override { return viewController(); }
};

}  // namespace pelmora
