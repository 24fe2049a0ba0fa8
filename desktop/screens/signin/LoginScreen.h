#pragma once

#include "desktop/screens/signin/SignInForm.h"
#include "features/household/login/LoginContracts.h"

#include <functional>
#include <string>

namespace pelmora {

// The sign-in form: "Welcome back", e-mail, password (masked), the error line and "Log in". With the
// automatic sign-in configured as "email:password", the form fills both fields and submits once,
// on its first arrival in a shown window.
class LoginScreen final : public SignInForm {
  Q_OBJECT

 public:
  // The typed e-mail and password, as typed.
  using Submit = std::function<void(LoginViewModel form)>;

  explicit LoginScreen(Submit onSubmit, QWidget* parent = nullptr);

  TamselField* email() const { return field(0); }
  TamselField* password() const { return field(1); }

 protected:
  void submitted() override;
  void showEvent(QShowEvent* event) override;

 private:
  Submit onSubmit_;
  bool didAutoLogin_ = false;
};

}  // namespace pelmora
