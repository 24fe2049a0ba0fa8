#include "features/household/login/LoginInteractor.h"

#include "platform/async/CancellationError.h"

#include <exception>
#include <optional>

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
  std::optional<Session> session;
  std::string failure;
  try {
    auto request = authService_->login(email, password).first();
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
  if (auto listener = this->listener()) listener->didCompleteLogin(*this, *session);
}

void LoginInteractor::back() {
  if (auto listener = this->listener()) listener->didRequestClose(*this);
}

}  // namespace pelmora
