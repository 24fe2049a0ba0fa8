#include "features/household/signup/SignUpInteractor.h"

#include "features/household/login/SignInProgress.h"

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
  auto attempt = attemptSession(std::move(request));
  SessionAttempt result = co_await std::move(attempt);
  presenter()->hideLoading();
  if (!result.session) {
    presenter()->presentError(result.failure.empty() ? kFailureText : result.failure);
    co_return;
  }
  // The code travels only in this report, never with the sign-up request.
  if (auto listener = this->listener()) listener->didCompleteSignUp(*this, *result.session, inviteCode);
}

void SignUpInteractor::back() {
  if (auto listener = this->listener()) listener->didRequestClose(*this);
}

}  // namespace pelmora
