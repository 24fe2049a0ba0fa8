#pragma once

#include "features/household/login/LoginContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// A leaf: no children.
class LoginRouter final : public ViewableRouter<LoginInteractable, LoginViewControllable>, public LoginRouting {
 public:
  using ViewableRouter::ViewableRouter;
};

}  // namespace pelmora
