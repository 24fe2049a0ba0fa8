/*
 * Keeps the last rendered login state and derives each new state from it with the SignInProgress
 * helpers, so loading and error changes build on what is shown. View events are forwarded to the
 * listener.
 */
#include "features/household/login/LoginPresenter.h"

#include "features/household/login/SignInProgress.h"

namespace pelmora {

void LoginPresenter::render(LoginViewModel next) {
  // Stored before rendering so the next loading or error change builds on this state.
  current_ = std::move(next);
  view()->renderForm(current_);
}

void LoginPresenter::presentLoading() { render(withLoading(current_)); }

void LoginPresenter::hideLoading(std::function<void()> callback) {
  render(withoutLoading(current_));
  // The callback runs after the rerender, and only when one was given.
  if (callback) callback();
}

void LoginPresenter::presentError(const std::string& message) { render(withError(current_, message)); }

void LoginPresenter::didSubmit(const LoginViewModel& form) { forward(&LoginPresentableListener::login, form); }

void LoginPresenter::didTapBack() { forward(&LoginPresentableListener::back); }

}  // namespace pelmora
