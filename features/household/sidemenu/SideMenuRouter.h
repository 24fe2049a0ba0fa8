#pragma once

#include "features/household/sidemenu/SideMenuContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// A leaf: no children.
class SideMenuRouter final : public ViewableRouter<SideMenuInteractable, SideMenuViewControllable>,
                             public SideMenuRouting {
 public:
  using ViewableRouter::ViewableRouter;
};

}  // namespace pelmora
