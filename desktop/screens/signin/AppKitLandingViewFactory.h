/*
 * Factories that give the landing unit its view and the factories for its login and sign-up forms,
 * each view a Qt-backed holder.
 */
#pragma once

#include "features/household/landing/LandingContracts.h"

namespace pelmora {

class AppKitLandingViewFactory : public LandingViewFactory {
 public:
  std::shared_ptr<LandingView> create() override;
  std::shared_ptr<LoginViewFactory> loginViewFactory() override;
  std::shared_ptr<SignUpViewFactory> signUpViewFactory() override;
};

class AppKitLoginViewFactory : public LoginViewFactory {
 public:
  std::shared_ptr<LoginView> create() override;
};

class AppKitSignUpViewFactory : public SignUpViewFactory {
 public:
  std::shared_ptr<SignUpView> create() override;
};

}  // namespace pelmora
