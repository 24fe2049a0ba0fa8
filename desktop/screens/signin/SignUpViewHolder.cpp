/*
 * Supplies the sign-up screen from its slot and forwards each submitted form to the delegate. Each
 * rendered view model passes only its loading flag and error message to the screen.
 */
#include "desktop/screens/signin/SignUpViewHolder.h"

#include "desktop/screens/signin/SignUpScreen.h"

namespace pelmora {

SignUpScreen* SignUpViewHolder::screen() {
  return screen_.get([this] {
    // The callback holds only a weak pointer to this holder, so a submission that arrives after
    // the holder is gone is dropped.
    return new SignUpScreen([weak = weak_from_this()](SignUpViewModel form) {
      if (auto self = weak.lock()) self->delegate_.forward(&SignUpViewDelegate::didSubmitSignUp, form);
    });
  });
}

QWidget* SignUpViewHolder::makeNSView() { return screen(); }

void SignUpViewHolder::renderSignUp(const SignUpViewModel& viewModel) {
  screen()->render(viewModel.isLoading, viewModel.errorMessage);
}

}  // namespace pelmora
