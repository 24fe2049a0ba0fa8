/*
 * Declares the sign-up builder and its component, which holds the two services resolved from the
 * dependency.
 */
#pragma once

#include "features/household/signup/SignUpContracts.h"

namespace pelmora {

// Needed only while the unit is built.
class SignUpComponent final : public Component<SignUpDependency> {
 public:
  explicit SignUpComponent(std::shared_ptr<SignUpDependency> dependency);

  // Returns a reference to the member, so it is valid only while the component is alive.
  const std::shared_ptr<AuthServiceInterface>& authService() const { return authService_; }
  const std::shared_ptr<SignUpViewFactory>& signUpViewFactory() const { return signUpViewFactory_; }

 private:
  // Resolved once, in the constructor, and not looked up again.
  std::shared_ptr<AuthServiceInterface> authService_;
  std::shared_ptr<SignUpViewFactory> signUpViewFactory_;
};

class SignUpBuilder final : public Builder<SignUpDependency>, public SignUpBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<SignUpRouting> build(std::weak_ptr<SignUpListener> listener) override;
};

}  // namespace pelmora
