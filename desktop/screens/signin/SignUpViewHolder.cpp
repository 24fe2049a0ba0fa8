#include "desktop/screens/signin/SignUpViewHolder.h"

#include "desktop/screens/signin/SignUpScreen.h"

namespace pelmora {

SignUpScreen* SignUpViewHolder::screen() {
  return screen_.get([this] {
    return new SignUpScreen([weak = weak_from_this()](const std::string& name, const std::string& email,
                                                      const std::string& password, const std::string& inviteCode) {
      auto self = weak.lock();
      if (!self) return;
      self->delegate_.forward(&SignUpViewDelegate::didSubmitSignUp,
                              SignUpViewModel(name, email, password, inviteCode, false, std::nullopt));
    });
  });
}

QWidget* SignUpViewHolder::makeNSView() { return screen(); }

void SignUpViewHolder::renderSignUp(const SignUpViewModel& viewModel) {
  screen()->render(viewModel.isLoading, viewModel.errorMessage);
}

}  // namespace pelmora
