#include "desktop/screens/signin/SignUpScreen.h"

namespace pelmora {

SignUpScreen::SignUpScreen(Submit onSubmit, QWidget* parent)
    : SignInForm(
          "signup", "Create your account",
          {{"name", "Name"}, {"email", "Email"}, {"password", "Password", true}, {"invite", "Invite code (optional)"}},
          "Create account", "Creating\u2026", parent),
      onSubmit_(std::move(onSubmit)) {}

void SignUpScreen::submitted() {
  const auto values = texts();
  if (onSubmit_) onSubmit_(values[0], values[1], values[2], values[3]);
}

}  // namespace pelmora
