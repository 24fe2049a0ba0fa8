#pragma once

#include "features/household/login/LoginContracts.h"
#include "platform/async/Job.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

namespace pelmora {

class LoginInteractor final : public PresentableInteractor<LoginPresentable, LoginListener>,
                              public LoginInteractable,
                              public LoginPresentableListener {
 public:
  static constexpr const char* kFailureText = "Login failed. Please try again.";

  LoginInteractor(std::shared_ptr<LoginPresentable> presenter, std::shared_ptr<AuthServiceInterface> authService);

  std::shared_ptr<LoginRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<LoginRouting> router) override { router_ = std::move(router); }

  void login(const LoginViewModel& form) override;
  void back() override;

 private:
  Task<void> signIn(LoginViewModel form);

  std::shared_ptr<AuthServiceInterface> authService_;
  std::weak_ptr<LoginRouting> router_;
  // The sign-in under way: a second submit while it runs is ignored, so one double click never
  // makes two sessions.
  Job request_;
};

}  // namespace pelmora
