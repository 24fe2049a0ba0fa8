/*
 * Keeps the last sign-up view model and builds each new one from it, for loading, no loading or an
 * error, before redrawing the view; taps from the view go on to the listener.
 */
#include "features/household/signup/SignUpPresenter.h"

#include "features/household/login/SignInProgress.h"

namespace pelmora {

void SignUpPresenter::render(SignUpViewModel next) {
  current_ = std::move(next);
  view()->renderSignUp(current_);
}

void SignUpPresenter::presentLoading() { render(withLoading(current_)); }

void SignUpPresenter::hideLoading(std::function<void()> callback) {
  render(withoutLoading(current_));
  // The callback runs only after the view has been drawn without the loading state.
  if (callback) callback();
}

void SignUpPresenter::presentError(const std::string& message) { render(withError(current_, message)); }

void SignUpPresenter::didSubmitSignUp(const SignUpViewModel& form) {
  forward(&SignUpPresentableListener::signup, form);
}

void SignUpPresenter::didTapBack() { forward(&SignUpPresentableListener::back); }

}  // namespace pelmora
