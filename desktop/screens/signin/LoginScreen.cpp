/*
 * The login form on SignInForm: submitting sends both fields as typed, and the first show can fill
 * and submit them from the automatic sign-in.
 */
#include "desktop/screens/signin/LoginScreen.h"

#include "desktop/kit/TamselField.h"
#include "desktop/screens/signin/AutoLogin.h"
#include "platform/async/MainExecutor.h"

#include <QLineEdit>
#include <QPointer>

namespace pelmora {

LoginScreen::LoginScreen(Submit onSubmit, QWidget* parent)
    : SignInForm("login", "Welcome back", {{"email", "Email"}, {"password", "Password", true}}, "Log in",
                 "Logging in\u2026", parent),
      onSubmit_(std::move(onSubmit)) {}

void LoginScreen::submitted() {
  if (onSubmit_) onSubmit_(LoginViewModel(typed(email()), typed(password())));
}

void LoginScreen::showEvent(QShowEvent* event) {
  SignInForm::showEvent(event);
  if (didAutoLogin_) return;
  const auto& value = AutoLogin::value();
  if (!value) return;
  const auto colon = value->find(':');
  if (colon == std::string::npos) return;
  didAutoLogin_ = true;
  email()->field()->setText(QString::fromStdString(value->substr(0, colon)));
  password()->field()->setText(QString::fromStdString(value->substr(colon + 1)));
  QPointer<LoginScreen> self(this);
  // Posted to a later turn, after the show is done; dropped if the screen is gone by then.
  MainExecutor::immediate().post([self] {
    if (self) self->submit();
  });
}

}  // namespace pelmora
