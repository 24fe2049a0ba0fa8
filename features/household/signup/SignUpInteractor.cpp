/*
 * Handles sign-up. A submit while the interactor is active and no request is pending starts an
 * account-creation coroutine in the interactor's active scope. The coroutine awaits the auth
 * service, hides the loading state, and then either shows an error or reports the new session and
 * the trimmed invite code to the listener. Back is forwarded as a close request.
 */
#include "features/household/signup/SignUpInteractor.h"

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"
#include "services/values/UnicodeWhitespace.h"

namespace pelmora {

SignUpInteractor::SignUpInteractor(std::shared_ptr<SignUpPresentable> presenter,
                                   std::shared_ptr<AuthServiceInterface> authService)
    : PresentableInteractor(std::move(presenter)), authService_(std::move(authService)) {}

void SignUpInteractor::signup(const SignUpViewModel& form) {
  // Submits are dropped while the interactor is inactive or while the previous request is still
  // running.
  if (!isActive() || !request_.isCompleted()) return;
  // Loading is shown before launching, so the view is busy for the whole request.
  presenter()->presentLoading();
  // The job is stored so that the check above can see whether this request has finished.
  request_ = activeScope().launch(createAccount(form));
}

// The form is taken by value, so the coroutine frame keeps its own copy after the caller's
// reference is gone.
Task<void> SignUpInteractor::createAccount(SignUpViewModel form) {
  // Only email, password and name are sent, in that order; the invite code is left out.
  auto request = authService_->signup(form.email, form.password, form.name);
  // attempt turns a failure of the first emitted value into a result, instead of letting it
  // propagate.
  Attempt<Session> result = co_await attempt(request.first());
  // Loading is hidden on both outcomes, before the branch.
  presenter()->hideLoading();
  if (!result.succeeded()) {
    // failureText takes the failure and kFailureText, the fixed message given as its second
    // argument.
    presenter()->presentError(failureText(result.failure(), kFailureText));
    co_return;
  }
  // The code travels only in this report, never with the sign-up request; this is the one place
  // that trims it.
  forward(&SignUpListener::didCompleteSignUp, *this, result.value(), trimWhitespace(form.inviteCode));
}

// Forwarded whether or not a sign-up is running.
void SignUpInteractor::back() { forward(&SignUpListener::didRequestClose, *this); }

}  // namespace pelmora
