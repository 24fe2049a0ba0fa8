#pragma once

#include "desktop/screens/signin/SignInForm.h"
#include "features/household/signup/SignUpContracts.h"

#include <functional>
#include <string>

namespace pelmora {

// The account form: "Create your account", name, e-mail, password (masked), an optional invitation
// code, the error line and "Create account".
class SignUpScreen final : public SignInForm {
  Q_OBJECT

 public:
  // The four texts, as typed.
  using Submit = std::function<void(SignUpViewModel form)>;

  explicit SignUpScreen(Submit onSubmit, QWidget* parent = nullptr);

  TamselField* name() const { return field(0); }
  TamselField* email() const { return field(1); }
  TamselField* password() const { return field(2); }
  TamselField* invite() const { return field(3); }

 protected:
  void submitted() override;

 private:
  Submit onSubmit_;
};

}  // namespace pelmora
