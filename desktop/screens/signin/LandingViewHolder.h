/*
 * Adapts the landing unit's view contract to a Qt widget. Both hide calls pop the single page the
 * screen holds, so either one closes whichever form is showing. The holder must live in a
 * shared_ptr, because making its screen calls shared_from_this.
 */
#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/landing/LandingContracts.h"

#include <memory>

namespace pelmora {

class LandingScreen;

// The view of the landing unit. Shows the login and sign-up forms as pages over its welcome.
class LandingViewHolder final : public LandingView,
                                public NSViewRenderable,
                                public std::enable_shared_from_this<LandingViewHolder> {
 public:
  std::shared_ptr<LandingViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<LandingViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderLanding(const LandingViewModel& viewModel) override;
  void showLogin(std::shared_ptr<LoginViewControllable> child) override;
  void hideLogin() override;
  void showSignUp(std::shared_ptr<SignUpViewControllable> child) override;
  void hideSignUp() override;

  QWidget* makeNSView() override;
  LandingScreen* screen();

 private:
  WeakListener<LandingViewDelegate> delegate_;
  OwnedView<LandingScreen> screen_;
};

}  // namespace pelmora
