#include "features/household/signup/SignUpInteractor.h"

#include "platform/async/CancellationError.h"

#include <exception>
#include <optional>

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
  std::optional<Session> session;
  std::string failure;
  try {
    // The service takes the name last.
    auto request = authService_->signup(email, password, name).first();
    session.emplace(co_await std::move(request));
  } catch (const CancellationError&) {
    throw;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
  }
  presenter()->hideLoading();
  if (!session) {
    presenter()->presentError(failure.empty() ? kFailureText : failure);
    co_return;
  }
  // The code travels only in this report, never with the sign-up request.
  if (auto listener = this->listener()) listener->didCompleteSignUp(*this, *session, inviteCode);
}

void SignUpInteractor::back() {
  if (auto listener = this->listener()) listener->didRequestClose(*this);
}

}  // namespace pelmora
