/*
 * Handles the login form. A submit shows loading and starts one sign-in in the active scope. When
 * the request's first result arrives, loading is hidden, then either an error text is shown or the
 * listener receives the session. Back is passed straight to the listener.
 */
#include "features/household/login/LoginInteractor.h"

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"

namespace pelmora {

LoginInteractor::LoginInteractor(std::shared_ptr<LoginPresentable> presenter,
                                 std::shared_ptr<AuthServiceInterface> authService)
    : PresentableInteractor(std::move(presenter)), authService_(std::move(authService)) {}

void LoginInteractor::login(const LoginViewModel& form) {
  if (!isActive() || !request_.isCompleted()) return;
  presenter()->presentLoading();
  // signIn takes the form by value, so it is copied into the coroutine and the caller's reference
  // need not outlive the request.
  request_ = activeScope().launch(signIn(form));
}

Task<void> LoginInteractor::signIn(LoginViewModel form) {
  auto request = authService_->login(form.email, form.password);
  Attempt<Session> result = co_await attempt(request.first());
  // Loading is hidden before either outcome, so the form does not stay in its loading state after
  // a reply.
  presenter()->hideLoading();
  if (!result.succeeded()) {
    // kFailureText is passed to failureText alongside the failure.
    presenter()->presentError(failureText(result.failure(), kFailureText));
    co_return;
  }
  // On success the form is not updated further; the listener decides what replaces it.
  forward(&LoginListener::didCompleteLogin, *this, result.value());
}

void LoginInteractor::back() { forward(&LoginListener::didRequestClose, *this); }

}  // namespace pelmora
