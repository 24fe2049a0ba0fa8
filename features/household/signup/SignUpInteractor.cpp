#include "features/household/signup/SignUpInteractor.h"

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"

namespace pelmora {

SignUpInteractor::SignUpInteractor(std::shared_ptr<SignUpPresentable> presenter,
                                   std::shared_ptr<AuthServiceInterface> authService)
    : PresentableInteractor(std::move(presenter)), authService_(std::move(authService)) {}

void SignUpInteractor::signup(const std::string& name, const std::string& email, const std::string& password,
                              const std::string& inviteCode) {
  if (!isActive() || !request_.isCompleted()) return;
  presenter()->presentLoading();
  request_ = activeScope().launch(createAccount(name, email, password, inviteCode));
}

Task<void> SignUpInteractor::createAccount(std::string name, std::string email, std::string password,
                                           std::string inviteCode) {
  // The service takes the name last.
  auto request = authService_->signup(email, password, name);
  Attempt<Session> result = co_await attempt(request.first());
  presenter()->hideLoading();
  if (!result.succeeded()) {
    presenter()->presentError(failureText(result.failure(), kFailureText));
    co_return;
  }
  // The code travels only in this report, never with the sign-up request.
  forward(&SignUpListener::didCompleteSignUp, *this, result.value(), inviteCode);
}

void SignUpInteractor::back() { forward(&SignUpListener::didRequestClose, *this); }

}  // namespace pelmora
