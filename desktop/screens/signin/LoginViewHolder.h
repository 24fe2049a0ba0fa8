/*
 * Adapts the login unit's view contract to a Qt widget whose form is shown inside the landing
 * screen's page. renderForm passes only the loading flag and the error, so what the user typed
 * stays.
 */
#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/login/LoginContracts.h"

#include <memory>

namespace pelmora {

class LoginScreen;

// The view of the login unit. Its "Back" lives on the landing screen's page.
class LoginViewHolder final : public LoginView,
                              public NSViewRenderable,
                              public std::enable_shared_from_this<LoginViewHolder> {
 public:
  std::shared_ptr<LoginViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<LoginViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderForm(const LoginViewModel& viewModel) override;

  QWidget* makeNSView() override;
  LoginScreen* screen();

 private:
  WeakListener<LoginViewDelegate> delegate_;
  OwnedView<LoginScreen> screen_;
};

}  // namespace pelmora
