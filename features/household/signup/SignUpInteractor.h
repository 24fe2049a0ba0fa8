#pragma once

#include "features/household/signup/SignUpContracts.h"
#include "platform/async/Job.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

namespace pelmora {

class SignUpInteractor final : public PresentableInteractor<SignUpPresentable, SignUpListener>,
                               public SignUpInteractable,
                               public SignUpPresentableListener {
 public:
  static constexpr const char* kFailureText = "Sign up failed. Please try again.";

  SignUpInteractor(std::shared_ptr<SignUpPresentable> presenter, std::shared_ptr<AuthServiceInterface> authService);

  std::shared_ptr<SignUpRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<SignUpRouting> router) override { router_ = std::move(router); }

  void signup(const SignUpViewModel& form) override;
  void back() override;

 private:
  Task<void> createAccount(SignUpViewModel form);

  std::shared_ptr<AuthServiceInterface> authService_;
  std::weak_ptr<SignUpRouting> router_;
  // The sign-up under way: a second submit while it runs is ignored, so one double click never
  // creates two accounts or two sessions.
  Job request_;
};

}  // namespace pelmora
