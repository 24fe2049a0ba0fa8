/*
 * Declares the login presenter. It is the view's delegate and the interactor's presentable, and it
 * forwards submits and back taps to a LoginPresentableListener.
 */
#pragma once

#include "features/household/login/LoginContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

class LoginPresenter final : public Presenter<LoginViewable, LoginPresentableListener>,
                             public LoginPresentable,
                             public LoginViewDelegate {
 public:
  using Presenter::Presenter;

  void presentLoading() override;
  // The callback defaults to empty, and the interactor calls this without one.
  void hideLoading(std::function<void()> callback = {}) override;
  void presentError(const std::string& message) override;

  void didAppear() override {}
  void willDisappear() override {}
  void didSubmit(const LoginViewModel& form) override;
  void didTapBack() override;

 private:
  // Every render goes through here, so current_ always matches what the view last received.
  void render(LoginViewModel next);

  // Never holds the typed texts.
  LoginViewModel current_;
};

}  // namespace pelmora
