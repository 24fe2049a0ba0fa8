#pragma once

#include "features/household/signup/SignUpContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// A leaf: no children.
class SignUpRouter final : public ViewableRouter<SignUpInteractable, SignUpViewControllable>, public SignUpRouting {
 public:
  using ViewableRouter::ViewableRouter;
};

}  // namespace pelmora
