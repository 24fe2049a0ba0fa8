#include "features/household/login/LoginPresenter.h"

#include "services/api/UnicodeWhitespace.h"

namespace pelmora {

void LoginPresenter::render(LoginViewModel next) {
  current_ = std::move(next);
  view()->renderForm(current_);
}

void LoginPresenter::presentLoading() {
  LoginViewModel next = current_;
  next.isLoading = true;
  next.errorMessage.reset();
  render(std::move(next));
}

void LoginPresenter::hideLoading(std::function<void()> callback) {
  LoginViewModel next = current_;
  next.isLoading = false;
  render(std::move(next));
  if (callback) callback();
}

void LoginPresenter::presentError(const std::string& message) {
  LoginViewModel next = current_;
  next.isLoading = false;
  next.errorMessage = message;
  render(std::move(next));
}

void LoginPresenter::didSubmit(const LoginViewModel& form) {
  // The password goes on exactly as typed: spaces may be part of it.
  if (auto listener = this->listener()) listener->login(trimWhitespace(form.email), form.password);
}

void LoginPresenter::didTapBack() {
  if (auto listener = this->listener()) listener->back();
}

}  // namespace pelmora
