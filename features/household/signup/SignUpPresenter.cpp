#include "features/household/signup/SignUpPresenter.h"

#include "features/household/login/SignInProgress.h"
#include "services/values/UnicodeWhitespace.h"

namespace pelmora {

void SignUpPresenter::render(SignUpViewModel next) {
  current_ = std::move(next);
  view()->renderSignUp(current_);
}

void SignUpPresenter::presentLoading() { render(withLoading(current_)); }

void SignUpPresenter::hideLoading(std::function<void()> callback) {
  render(withoutLoading(current_));
  if (callback) callback();
}

void SignUpPresenter::presentError(const std::string& message) { render(withError(current_, message)); }

void SignUpPresenter::didSubmitSignUp(const SignUpViewModel& form) {
  // The password goes on exactly as typed: spaces may be part of it.
  forward(&SignUpPresentableListener::signup, trimWhitespace(form.name), trimWhitespace(form.email), form.password,
          trimWhitespace(form.inviteCode));
}

void SignUpPresenter::didTapBack() { forward(&SignUpPresentableListener::back); }

}  // namespace pelmora
