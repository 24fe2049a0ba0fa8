/*
 * Declares the login component and builder. The component captures the auth service and the login
 * view factory from its dependency. The builder creates a login unit that reports to a weakly held
 * LoginListener.
 */
#pragma once

#include "features/household/login/LoginContracts.h"

namespace pelmora {

// Needed only while the unit is built.
class LoginComponent final : public Component<LoginDependency> {
 public:
  explicit LoginComponent(std::shared_ptr<LoginDependency> dependency);

  const std::shared_ptr<AuthServiceInterface>& authService() const { return authService_; }
  const std::shared_ptr<LoginViewFactory>& loginViewFactory() const { return loginViewFactory_; }

 private:
  std::shared_ptr<AuthServiceInterface> authService_;
  std::shared_ptr<LoginViewFactory> loginViewFactory_;
};

class LoginBuilder final : public Builder<LoginDependency>, public LoginBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<LoginRouting> build(std::weak_ptr<LoginListener> listener) override;
};

}  // namespace pelmora
