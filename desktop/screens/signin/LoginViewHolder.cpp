#include "desktop/screens/signin/LoginViewHolder.h"

#include "desktop/screens/signin/LoginScreen.h"

namespace pelmora {

LoginScreen* LoginViewHolder::screen() {
  return screen_.get([this] {
    return new LoginScreen([weak = weak_from_this()](const std::string& email, const std::string& password) {
      auto self = weak.lock();
      if (!self) return;
      self->delegate_.forward(&LoginViewDelegate::didSubmit, LoginViewModel(email, password, false, std::nullopt));
    });
  });
}

QWidget* LoginViewHolder::makeNSView() { return screen(); }

void LoginViewHolder::renderForm(const LoginViewModel& viewModel) {
  screen()->render(viewModel.isLoading, viewModel.errorMessage);
}

}  // namespace pelmora
