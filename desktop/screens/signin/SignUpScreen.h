#pragma once

#include "desktop/screens/signin/SignInForm.h"

#include <functional>
#include <string>

namespace pelmora {

// The account form: "Create your account", name, e-mail, password (masked), an optional invitation
// code, the error line and "Create account".
class SignUpScreen final : public SignInForm {
  Q_OBJECT

 public:
  using Submit = std::function<void(const std::string& name, const std::string& email, const std::string& password,
                                    const std::string& inviteCode)>;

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
