/*
 * Adapts the sign-up screen widget to the sign-up unit's view contract. It keeps the delegate as a
 * weak listener and owns one screen, which makeNSView and renderSignUp both reach through
 * screen(). It must be owned by a shared_ptr, because the screen's submit callback locks a
 * weak_from_this of the holder.
 */
#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/signup/SignUpContracts.h"

#include <memory>

namespace pelmora {

class SignUpScreen;

// The view of the sign-up unit. Its "Back" lives on the landing screen's page.
class SignUpViewHolder final : public SignUpView,
                               public NSViewRenderable,
                               public std::enable_shared_from_this<SignUpViewHolder> {
 public:
  std::shared_ptr<SignUpViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<SignUpViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderSignUp(const SignUpViewModel& viewModel) override;

  QWidget* makeNSView() override;
  SignUpScreen* screen();

 private:
  WeakListener<SignUpViewDelegate> delegate_;
  OwnedView<SignUpScreen> screen_;
};

}  // namespace pelmora
