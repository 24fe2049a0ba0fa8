#pragma once

#include "features/support/BasePresentable.h"
#include "features/support/ViewLifecycle.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/auth/AuthServiceInterface.h"
#include "services/session/Session.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// What the sign-in form sends on submit (the typed e-mail and password) and what it shows (loading,
// an error). A rendered value never carries the typed texts, and a view never fills its fields
// from one: what the user typed stays in the fields as typed.
struct LoginViewModel {
  LoginViewModel() = default;
  LoginViewModel(std::string email, std::string password, bool isLoading = false,
                 std::optional<std::string> errorMessage = std::nullopt)
      : email(std::move(email)),
        password(std::move(password)),
        isLoading(isLoading),
        errorMessage(std::move(errorMessage)) {}

  std::string email;
  std::string password;
  bool isLoading = false;
  std::optional<std::string> errorMessage;

  // The password is redacted.
  PELMORA_RECORD(LoginViewModel, email, password, isLoading, errorMessage)
  PELMORA_SECRET_FIELDS(password)
};

// The view contract.

class LoginViewDelegate : public ViewLifecycle {
 public:
  virtual void didSubmit(const LoginViewModel& form) = 0;
  virtual void didTapBack() = 0;
};

class LoginViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<LoginViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<LoginViewDelegate> delegate) = 0;
  virtual void renderForm(const LoginViewModel& viewModel) = 0;
};

class LoginViewControllable : public virtual ViewControllable {};

class LoginView : public LoginViewable, public LoginViewControllable {};

class LoginViewFactory {
 public:
  virtual ~LoginViewFactory() = default;
  virtual std::shared_ptr<LoginView> create() = 0;
};

// The unit's interfaces.

class LoginRouting : public virtual ViewableRouting {};

class LoginInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<LoginRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<LoginRouting> router) = 0;
};

class LoginListener {
 public:
  virtual ~LoginListener() = default;
  virtual void didCompleteLogin(LoginInteractable& interactor, const Session& session) = 0;
  virtual void didRequestClose(LoginInteractable& interactor) = 0;
};

class LoginPresentable : public virtual BasePresentable {
 public:
  virtual void presentError(const std::string& message) = 0;
};

class LoginPresentableListener {
 public:
  virtual ~LoginPresentableListener() = default;
  // The form as typed: the service trims the address.
  virtual void login(const LoginViewModel& form) = 0;
  virtual void back() = 0;
};

class LoginDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<AuthServiceInterface> authService() const = 0;
  virtual std::shared_ptr<LoginViewFactory> loginViewFactory() const = 0;
};

class LoginBuildable {
 public:
  virtual ~LoginBuildable() = default;
  virtual std::shared_ptr<LoginRouting> build(std::weak_ptr<LoginListener> listener) = 0;
};

}  // namespace pelmora
