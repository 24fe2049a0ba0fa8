/*
 * Builds the landing view model from the fixed name and tagline plus the given notice. Each view
 * tap is forwarded to the listener under the interactor's method name.
 */
#include "features/household/landing/LandingPresenter.h"

namespace pelmora {

void LandingPresenter::present(const std::string& notice) {
  view()->renderLanding(LandingViewModel(kAppName, kTagline, notice));
}

void LandingPresenter::openSignUp() { forward(&LandingPresentableListener::openSignUp); }

void LandingPresenter::openLogin() { forward(&LandingPresentableListener::openLogin); }

// didCloseLogin from the view becomes closeLogin, which only detaches the form.
void LandingPresenter::didCloseLogin() { forward(&LandingPresentableListener::closeLogin); }

void LandingPresenter::didCloseSignUp() { forward(&LandingPresentableListener::closeSignUp); }

}  // namespace pelmora
