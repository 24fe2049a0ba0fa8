/*
 * Makes the login screen on first need, sending each submitted form to the delegate's didSubmit
 * through a weak self, and renders the loading state and error onto it.
 */
#include "desktop/screens/signin/LoginViewHolder.h"

#include "desktop/screens/signin/LoginScreen.h"

namespace pelmora {

LoginScreen* LoginViewHolder::screen() {
  return screen_.get([this] {
    return new LoginScreen([weak = weak_from_this()](LoginViewModel form) {
      if (auto self = weak.lock()) self->delegate_.forward(&LoginViewDelegate::didSubmit, form);
    });
  });
}

QWidget* LoginViewHolder::makeNSView() { return screen(); }

void LoginViewHolder::renderForm(const LoginViewModel& viewModel) {
  screen()->render(viewModel.isLoading, viewModel.errorMessage);
}

}  // namespace pelmora
