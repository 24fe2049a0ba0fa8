/*
 * Declares the sign-up presenter, which serves the interactor as its presentable and the view as
 * its delegate, and keeps the view model it last rendered so that each change builds on it.
 */
#pragma once

#include "features/household/signup/SignUpContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

class SignUpPresenter final : public Presenter<SignUpViewable, SignUpPresentableListener>,
                              public SignUpPresentable,
                              public SignUpViewDelegate {
 public:
  using Presenter::Presenter;

  void presentLoading() override;
  void hideLoading(std::function<void()> callback = {}) override;
  void presentError(const std::string& message) override;

  // Appearing and disappearing need no work here.
  void didAppear() override {}
  void willDisappear() override {}
  void didSubmitSignUp(const SignUpViewModel& form) override;
  void didTapBack() override;

 private:
  void render(SignUpViewModel next);

  // Never holds the typed texts.
  SignUpViewModel current_;
};

}  // namespace pelmora
