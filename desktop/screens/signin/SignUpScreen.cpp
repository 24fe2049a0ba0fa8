/*
 * The sign-up form on SignInForm: name, email, password and invite code, each sent exactly as
 * typed, the optional invite even when empty.
 */
#include "desktop/screens/signin/SignUpScreen.h"

namespace pelmora {

SignUpScreen::SignUpScreen(Submit onSubmit, QWidget* parent)
    : SignInForm(
          "signup", "Create your account",
          {{"name", "Name"}, {"email", "Email"}, {"password", "Password", true}, {"invite", "Invite code (optional)"}},
          "Create account", "Creating\u2026", parent),
      onSubmit_(std::move(onSubmit)) {}

void SignUpScreen::submitted() {
  if (onSubmit_) onSubmit_(SignUpViewModel(typed(name()), typed(email()), typed(password()), typed(invite())));
}

}  // namespace pelmora
