/*
 * Declares the landing interactor. It is the presenter's listener and the listener of both forms,
 * and it keeps a weak router plus the notice handed in at build time.
 */
#pragma once

#include "features/household/landing/LandingContracts.h"
#include "ribs/Interactor.h"

#include <string>

namespace pelmora {

// Routing only: it calls no service and keeps nothing but which form is open.
class LandingInteractor final : public PresentableInteractor<LandingPresentable, LandingListener>,
                                public LandingInteractable,
                                public LandingPresentableListener {
 public:
  LandingInteractor(std::shared_ptr<LandingPresentable> presenter, std::string notice);

  // lock() yields null once the router is destroyed, and every method in the .cpp checks for that.
  std::shared_ptr<LandingRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<LandingRouting> router) override { router_ = std::move(router); }

  void openSignUp() override;
  void openLogin() override;
  void closeLogin() override;
  void closeSignUp() override;

  void didCompleteLogin(LoginInteractable& interactor, const Session& session) override;
  void didRequestClose(LoginInteractable& interactor) override;
  void didCompleteSignUp(SignUpInteractable& interactor, const Session& session,
                         const std::string& inviteCode) override;
  void didRequestClose(SignUpInteractable& interactor) override;

 protected:
  void didBecomeActive() override;

 private:
  std::weak_ptr<LandingRouting> router_;
  // Set only at construction and presented again on each activation.
  std::string notice_;
};

}  // namespace pelmora
