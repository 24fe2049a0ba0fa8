#include "features/household/landing/LandingPresenter.h"

namespace pelmora {

void LandingPresenter::present() { view()->renderLanding(LandingViewModel(kAppName, kTagline)); }

void LandingPresenter::openSignUp() {
  if (auto listener = this->listener()) listener->openSignUp();
}

void LandingPresenter::openLogin() {
  if (auto listener = this->listener()) listener->openLogin();
}

void LandingPresenter::didCloseLogin() {
  if (auto listener = this->listener()) listener->closeLogin();
}

void LandingPresenter::didCloseSignUp() {
  if (auto listener = this->listener()) listener->closeSignUp();
}

}  // namespace pelmora
