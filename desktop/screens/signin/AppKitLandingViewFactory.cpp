/*
 * Every call makes a new object: create gives a fresh LandingViewHolder, and the landing factory
 * hands out new factories whose create gives fresh LoginViewHolder and SignUpViewHolder objects,
 * all as shared pointers.
 */
#include "desktop/screens/signin/AppKitLandingViewFactory.h"

#include "desktop/screens/signin/LandingViewHolder.h"
#include "desktop/screens/signin/LoginViewHolder.h"
#include "desktop/screens/signin/SignUpViewHolder.h"

namespace pelmora {

std::shared_ptr<LandingView> AppKitLandingViewFactory::create() { return std::make_shared<LandingViewHolder>(); }

std::shared_ptr<LoginViewFactory> AppKitLandingViewFactory::loginViewFactory() {
  return std::make_shared<AppKitLoginViewFactory>();
}

std::shared_ptr<SignUpViewFactory> AppKitLandingViewFactory::signUpViewFactory() {
  return std::make_shared<AppKitSignUpViewFactory>();
}

std::shared_ptr<LoginView> AppKitLoginViewFactory::create() { return std::make_shared<LoginViewHolder>(); }

std::shared_ptr<SignUpView> AppKitSignUpViewFactory::create() { return std::make_shared<SignUpViewHolder>(); }

}  // namespace pelmora
