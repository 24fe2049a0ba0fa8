/*
 * Declares the landing presenter. It is the view's delegate and the interactor's presentable, and
 * it forwards taps to a LandingPresentableListener. The app name and tagline are compile-time
 * constants rendered with every present.
 */
#pragma once

#include "features/household/landing/LandingContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

class LandingPresenter final : public Presenter<LandingViewable, LandingPresentableListener>,
                               public LandingPresentable,
                               public LandingViewDelegate {
 public:
  static constexpr const char* kAppName = "Pelmora App";
  static constexpr const char* kTagline = "One super app for your personal and family life";

  using Presenter::Presenter;

  void present(const std::string& notice) override;

  // Lifecycle callbacks need no work here.
  void didAppear() override {}
  void willDisappear() override {}
  void openSignUp() override;
  void openLogin() override;
  void didCloseLogin() override;
  void didCloseSignUp() override;
};

}  // namespace pelmora
