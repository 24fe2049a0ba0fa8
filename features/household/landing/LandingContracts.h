/*
 * Declares the landing unit's contracts. A view tap reaches the presenter through
 * LandingViewDelegate, which forwards it to LandingPresentableListener (the interactor). The
 * interactor then asks LandingRouting to attach or detach the login or sign-up child, whose view
 * is embedded through LandingViewControllable. Both forms report back to the interactor, because
 * LandingInteractable extends LoginListener and SignUpListener. A finished sign-in goes up to the
 * parent as LandingListener::didAuthenticate.
 */
#pragma once

#include "features/household/login/LoginContracts.h"
#include "features/household/signup/SignUpContracts.h"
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
#include <string>
#include <utility>

namespace pelmora {

struct LandingViewModel {
  // appName and tagline are the presenter's fixed constants; only notice varies between renders.
  LandingViewModel(std::string appName, std::string tagline, std::string notice = {})
      : appName(std::move(appName)), tagline(std::move(tagline)), notice(std::move(notice)) {}

  std::string appName;
  std::string tagline;
  // Why the user is back here when they did not sign out themselves; empty otherwise.
  std::string notice;

  // toString and the std::hash specialization for this record are defined in LandingViewModel.cpp,
  // and both leave out notice.
  PELMORA_RECORD(LandingViewModel, appName, tagline, notice)
};

// The view contract.

class LandingViewDelegate : public ViewLifecycle {
 public:
  virtual void openSignUp() = 0;
  virtual void openLogin() = 0;
  // Sent when the view closes the login form itself; the presenter passes it on as closeLogin.
  virtual void didCloseLogin() = 0;
  virtual void didCloseSignUp() = 0;
};

class LandingViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<LandingViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<LandingViewDelegate> delegate) = 0;
  virtual void renderLanding(const LandingViewModel& viewModel) = 0;
};

class LandingViewControllable : public virtual ViewControllable {
 public:
  // The router passes the child's viewControllable cast to this type, which is null if the cast
  // fails.
  virtual void showLogin(std::shared_ptr<LoginViewControllable> child) = 0;
  virtual void hideLogin() = 0;
  virtual void showSignUp(std::shared_ptr<SignUpViewControllable> child) = 0;
  virtual void hideSignUp() = 0;
};

// One object is both what the presenter draws into and what the router embeds the forms in.
class LandingView : public LandingViewable, public LandingViewControllable {};

class LandingViewFactory {
 public:
  virtual ~LandingViewFactory() = default;
  virtual std::shared_ptr<LandingView> create() = 0;
  // The concrete UI supplies the form view factories through this factory, and LandingComponent
  // asks it for them.
  virtual std::shared_ptr<LoginViewFactory> loginViewFactory() = 0;
  virtual std::shared_ptr<SignUpViewFactory> signUpViewFactory() = 0;
};

// The unit's interfaces.

class LandingRouting : public virtual ViewableRouting {
 public:
  virtual void routeToLogin() = 0;
  virtual void routeAwayFromLogin() = 0;
  virtual void routeToSignUp() = 0;
  virtual void routeAwayFromSignUp() = 0;
};

// Also listens to both forms, so their completions and close requests arrive at the interactor.
class LandingInteractable : public virtual Interactable, public LoginListener, public SignUpListener {
 public:
  virtual std::shared_ptr<LandingRouting> router() const = 0;
  // Stored weakly while the router holds the interactor strongly, so router() can return null once
  // the router is gone.
  virtual void setRouter(std::weak_ptr<LandingRouting> router) = 0;
};

class LandingListener {
 public:
  virtual ~LandingListener() = default;
  // inviteCode is empty after a login and carries the sign-up's code after a sign-up.
  virtual void didAuthenticate(const Session& session, const std::string& inviteCode) = 0;
};

class LandingPresentable : public virtual Presentable {
 public:
  // Called on every activation with the notice given at build time.
  virtual void present(const std::string& notice) = 0;
};

class LandingPresentableListener {
 public:
  virtual ~LandingPresentableListener() = default;
  virtual void openSignUp() = 0;
  virtual void openLogin() = 0;
  virtual void closeLogin() = 0;
  virtual void closeSignUp() = 0;
};

class LandingDependency : public virtual Dependency {
 public:
  // Landing passes this service on to both forms through LandingComponent.
  virtual std::shared_ptr<AuthServiceInterface> authService() const = 0;
  virtual std::shared_ptr<LandingViewFactory> landingViewFactory() const = 0;
};

class LandingBuildable {
 public:
  virtual ~LandingBuildable() = default;
  // `notice` says why the user is back on the first page; empty when there is nothing to say.
  virtual std::shared_ptr<LandingRouting> build(std::weak_ptr<LandingListener> listener, const std::string& notice) = 0;
};

}  // namespace pelmora
