#include "features/household/login/LoginInteractor.h"

#include "features/household/login/SignInProgress.h"

namespace pelmora {

LoginInteractor::LoginInteractor(std::shared_ptr<LoginPresentable> presenter,
                                 std::shared_ptr<AuthServiceInterface> authService)
    : PresentableInteractor(std::move(presenter)), authService_(std::move(authService)) {}

void LoginInteractor::login(const std::string& email, const std::string& password) {
  if (!isActive() || !request_.isCompleted()) return;
  presenter()->presentLoading();
  request_ = activeScope().launch(signIn(email, password));
}

Task<void> LoginInteractor::signIn(std::string email, std::string password) {
  auto request = authService_->login(email, password);
  auto attempt = attemptSession(std::move(request));
  SessionAttempt result = co_await std::move(attempt);
  presenter()->hideLoading();
  if (!result.session) {
    presenter()->presentError(result.failure.empty() ? kFailureText : result.failure);
    co_return;
  }
  if (auto listener = this->listener()) listener->didCompleteLogin(*this, *result.session);
}

void LoginInteractor::back() {
  if (auto listener = this->listener()) listener->didRequestClose(*this);
}

}  // namespace pelmora
