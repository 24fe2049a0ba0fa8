/*
 * Defines the sign-up contracts. A submitted form travels as a SignUpViewModel from the view
 * delegate to SignUpPresentableListener::signup. The interactor gets a Session from the auth
 * service and reports it upward, together with the invite code, through SignUpListener. Loading
 * display comes from BasePresentable, while errors have their own call. Views come from a factory
 * in the dependency, and the delegate and router links are weak.
 */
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

// What the account form shows, and what it sends on submit. Rendered values never carry the typed
// texts: a view must not overwrite its fields from them.
struct SignUpViewModel {
  // An empty form with no loading state and no error.
  SignUpViewModel() = default;
  SignUpViewModel(std::string name, std::string email, std::string password, std::string inviteCode,
                  bool isLoading = false, std::optional<std::string> errorMessage = std::nullopt)
      : name(std::move(name)),
        email(std::move(email)),
        password(std::move(password)),
        inviteCode(std::move(inviteCode)),
        isLoading(isLoading),
        errorMessage(std::move(errorMessage)) {}

  std::string name;
  std::string email;
  // Held as plain text in the model; only the record's text form redacts it.
  std::string password;
  // Kept exactly as typed; it is trimmed only when the listener is told of completion.
  std::string inviteCode;
  bool isLoading = false;
  // nullopt means no error is shown.
  std::optional<std::string> errorMessage;

  // The password is redacted.
  PELMORA_RECORD(SignUpViewModel, name, email, password, inviteCode, isLoading, errorMessage)
  PELMORA_SECRET_FIELDS(password)
};

// The view contract.

class SignUpViewDelegate : public ViewLifecycle {
 public:
  // The whole form arrives as typed, so nothing from the last render is reused.
  virtual void didSubmitSignUp(const SignUpViewModel& form) = 0;
  virtual void didTapBack() = 0;
};

class SignUpViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<SignUpViewDelegate> delegate() const = 0;
  // Weak, so the view does not own its presenter.
  virtual void setDelegate(std::weak_ptr<SignUpViewDelegate> delegate) = 0;
  virtual void renderSignUp(const SignUpViewModel& viewModel) = 0;
};

class SignUpViewControllable : public virtual ViewControllable {};

class SignUpView : public SignUpViewable, public SignUpViewControllable {};

class SignUpViewFactory {
 public:
  virtual ~SignUpViewFactory() = default;
  virtual std::shared_ptr<SignUpView> create() = 0;
};

// The unit's interfaces.

class SignUpRouting : public virtual ViewableRouting {};

class SignUpInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<SignUpRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<SignUpRouting> router) = 0;
};

class SignUpListener {
 public:
  virtual ~SignUpListener() = default;
  // The session comes from the auth service, and inviteCode has already had its whitespace trimmed
  // by the interactor.
  virtual void didCompleteSignUp(SignUpInteractable& interactor, const Session& session,
                                 const std::string& inviteCode) = 0;
  // Sent on back; closing the unit is left to the listener.
  virtual void didRequestClose(SignUpInteractable& interactor) = 0;
};

class SignUpPresentable : public virtual BasePresentable {
 public:
  // The message to show to the user for a failed sign-up.
  virtual void presentError(const std::string& message) = 0;
};

class SignUpPresentableListener {
 public:
  virtual ~SignUpPresentableListener() = default;
  // The form as typed: the service trims the name and the address, the interactor the code.
  virtual void signup(const SignUpViewModel& form) = 0;
  virtual void back() = 0;
};

class SignUpDependency : public virtual Dependency {
 public:
  // The auth service used to create the account.
  virtual std::shared_ptr<AuthServiceInterface> authService() const = 0;
  virtual std::shared_ptr<SignUpViewFactory> signUpViewFactory() const = 0;
};

class SignUpBuildable {
 public:
  virtual ~SignUpBuildable() = default;
  // The listener is weak, so the built unit does not hold its parent alive.
  virtual std::shared_ptr<SignUpRouting> build(std::weak_ptr<SignUpListener> listener) = 0;
};

}  // namespace pelmora
