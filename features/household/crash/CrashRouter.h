#pragma once

#include "features/household/crash/CrashContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// A leaf: no children.
class CrashRouter final : public ViewableRouter<CrashInteractable, CrashViewControllable>, public CrashRouting {
 public:
  using ViewableRouter::ViewableRouter;
};

}  // namespace pelmora
