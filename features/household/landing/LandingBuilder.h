/*
 * Declares the landing unit's component and builder. The component holds the landing view factory
 * and the auth service. It also implements LoginDependency and SignUpDependency, so the login and
 * sign-up builders it hands out read their service and view factories from it. The builder turns a
 * parent dependency, a listener and a notice into a routed landing unit.
 */
#pragma once

#include "features/household/landing/LandingContracts.h"

namespace pelmora {

// Also the dependency of both forms.
class LandingComponent final : public Component<LandingDependency>,
                               public LoginDependency,
                               public SignUpDependency,
                               public std::enable_shared_from_this<LandingComponent> {
 public:
  explicit LandingComponent(std::shared_ptr<LandingDependency> dependency);

  const std::shared_ptr<LandingViewFactory>& landingViewFactory() const { return landingViewFactory_; }
  // Hands back the stored pointer, so both forms share the landing unit's auth service.
  std::shared_ptr<AuthServiceInterface> authService() const override { return authService_; }
  // Asked of the landing view factory again on every call.
  std::shared_ptr<LoginViewFactory> loginViewFactory() const override;
  std::shared_ptr<SignUpViewFactory> signUpViewFactory() const override;
  // Returns the builder the landing router uses to create the login child.
  std::shared_ptr<LoginBuildable> loginBuilder();
  std::shared_ptr<SignUpBuildable> signUpBuilder();

 private:
  // Landing's own view factory, which is also the source of the login and sign-up view factories.
  std::shared_ptr<LandingViewFactory> landingViewFactory_;
  std::shared_ptr<AuthServiceInterface> authService_;
};

class LandingBuilder final : public Builder<LandingDependency>, public LandingBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<LandingRouting> build(std::weak_ptr<LandingListener> listener, const std::string& notice) override;
};

}  // namespace pelmora
