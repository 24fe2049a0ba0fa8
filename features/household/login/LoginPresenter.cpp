#include "features/household/login/LoginPresenter.h"

#include "features/household/login/SignInProgress.h"
#include "services/values/UnicodeWhitespace.h"

namespace pelmora {

void LoginPresenter::render(LoginViewModel next) {
  current_ = std::move(next);
  view()->renderForm(current_);
}

void LoginPresenter::presentLoading() { render(withLoading(current_)); }

void LoginPresenter::hideLoading(std::function<void()> callback) {
  render(withoutLoading(current_));
  if (callback) callback();
}

void LoginPresenter::presentError(const std::string& message) { render(withError(current_, message)); }

void LoginPresenter::didSubmit(const LoginViewModel& form) {
  // The password goes on exactly as typed: spaces may be part of it.
  forward(&LoginPresentableListener::login, trimWhitespace(form.email), form.password);
}

void LoginPresenter::didTapBack() { forward(&LoginPresentableListener::back); }

}  // namespace pelmora
