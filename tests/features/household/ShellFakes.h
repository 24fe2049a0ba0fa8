/*
 * Test doubles that a test can both watch and drive. Each fake view overrides its interface's
 * render, show and hide calls to append a fixed text to the log it was built with, and for renders
 * it also stores the view model. Its tap and submit helpers go the other way: each builds the
 * matching delegate call as a lambda and passes it to the base's send. The factories make a new
 * fake on every create, give it the same log and keep it in made, so a test reaches the current
 * screen through last().
 */
#pragma once

// Fake views and view factories of the signed-out units, the side menu and the crash alert. Each
// writes what it is asked to do into a shared CallLog and keeps every view model it renders.

#include "features/household/crash/CrashContracts.h"
#include "features/household/landing/LandingContracts.h"
#include "features/household/login/LoginContracts.h"
#include "features/household/sidemenu/SideMenuContracts.h"
#include "features/household/signup/SignUpContracts.h"
#include "tests/features/household/HouseholdTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

class FakeLoginView final : public FakeView<LoginView, LoginViewDelegate> {
 public:
  explicit FakeLoginView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // Only a fixed tag goes to the log, never the fields; the model goes to renders so tests can
  // compare the full values in order.
  void renderForm(const LoginViewModel& viewModel) override {
    log_->add("login.render");
    renders.add(viewModel);
  }
  // Plays a user pressing submit: the typed values reach the delegate as a fresh LoginViewModel,
  // with its other fields left at their defaults.
  void submit(const std::string& email, const std::string& password) {
    send([&](LoginViewDelegate& d) { d.didSubmit(LoginViewModel(email, password)); });
  }
  void tapBack() {
    send([](LoginViewDelegate& d) { d.didTapBack(); });
  }
  Renders<LoginViewModel> renders;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeSignUpView final : public FakeView<SignUpView, SignUpViewDelegate> {
 public:
  explicit FakeSignUpView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void renderSignUp(const SignUpViewModel& viewModel) override {
    log_->add("signUp.render");
    renders.add(viewModel);
  }
  // Passes all four fields exactly as typed, so any trimming a test expects has to come from the
  // code under test.
  void submit(const std::string& name, const std::string& email, const std::string& password,
              const std::string& inviteCode) {
    send([&](SignUpViewDelegate& d) { d.didSubmitSignUp(SignUpViewModel(name, email, password, inviteCode)); });
  }
  void tapBack() {
    send([](SignUpViewDelegate& d) { d.didTapBack(); });
  }
  Renders<SignUpViewModel> renders;

 private:
  std::shared_ptr<CallLog> log_;
};

// Remembers every view it made; the last one is the form on screen.
template <class Factory, class Fake>
class FakeFactoryOf final : public Factory {
 public:
  explicit FakeFactoryOf(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  // The return type is taken from the base's create, so one template serves every factory whose
  // create returns a pointer the fake converts to. The new fake gets the shared log and is stored
  // before it is returned.
  auto create() -> decltype(std::declval<Factory&>().create()) override {
    auto view = std::make_shared<Fake>(log_);
    made.push_back(view);
    return view;
  }
  // Null until the code under test has called create, so test helpers that dereference it must run
  // after that.
  std::shared_ptr<Fake> last() const { return made.empty() ? nullptr : made.back(); }
  std::vector<std::shared_ptr<Fake>> made;

 private:
  std::shared_ptr<CallLog> log_;
};

using FakeLoginViewFactory = FakeFactoryOf<LoginViewFactory, FakeLoginView>;
using FakeSignUpViewFactory = FakeFactoryOf<SignUpViewFactory, FakeSignUpView>;

class FakeLandingView final : public FakeView<LandingView, LandingViewDelegate> {
 public:
  explicit FakeLandingView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void renderLanding(const LandingViewModel& viewModel) override {
    log_->add("landing.render");
    renders.add(viewModel);
  }
  void showLogin(std::shared_ptr<LoginViewControllable> child) override {
    // A null child is logged under its own text, so a test can tell showing nothing apart from
    // showing a form.
    log_->add(child ? "landing.showLogin" : "landing.showLogin(null)");
  }
  void hideLogin() override { log_->add("landing.hideLogin"); }
  void showSignUp(std::shared_ptr<SignUpViewControllable> child) override {
    log_->add(child ? "landing.showSignUp" : "landing.showSignUp(null)");
  }
  void hideSignUp() override { log_->add("landing.hideSignUp"); }

  // These four helpers forward the landing buttons and the close notices to the delegate, and log
  // nothing themselves.
  void openLogin() {
    send([](LandingViewDelegate& d) { d.openLogin(); });
  }
  void openSignUp() {
    send([](LandingViewDelegate& d) { d.openSignUp(); });
  }
  void closeLogin() {
    send([](LandingViewDelegate& d) { d.didCloseLogin(); });
  }
  void closeSignUp() {
    send([](LandingViewDelegate& d) { d.didCloseSignUp(); });
  }
  Renders<LandingViewModel> renders;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeLandingViewFactory final : public LandingViewFactory {
 public:
  // The two child factories copy the parameter before log_ takes it over. This works because login
  // and signUp are declared above log_, and members are initialised in declaration order. Moving
  // log_ above them would give both factories an empty pointer.
  explicit FakeLandingViewFactory(std::shared_ptr<CallLog> log)
      : login(std::make_shared<FakeLoginViewFactory>(log)),
        signUp(std::make_shared<FakeSignUpViewFactory>(log)),
        log_(std::move(log)) {}
  // The login and sign-up factories stay the same objects for this factory's whole life, so every
  // form opened from any landing view is reachable through login->made and signUp->made.
  std::shared_ptr<LandingView> create() override {
    auto view = std::make_shared<FakeLandingView>(log_);
    made.push_back(view);
    return view;
  }
  std::shared_ptr<LoginViewFactory> loginViewFactory() override { return login; }
  std::shared_ptr<SignUpViewFactory> signUpViewFactory() override { return signUp; }
  std::shared_ptr<FakeLandingView> last() const { return made.empty() ? nullptr : made.back(); }

  std::shared_ptr<FakeLoginViewFactory> login;
  std::shared_ptr<FakeSignUpViewFactory> signUp;
  std::vector<std::shared_ptr<FakeLandingView>> made;

 private:
  std::shared_ptr<CallLog> log_;
};

class FakeSideMenuView final : public FakeView<SideMenuView, SideMenuViewDelegate> {
 public:
  explicit FakeSideMenuView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void renderMenu(const SideMenuViewModel& viewModel) override {
    // The entry carries the highlighted id, or a dash when none is set. No selection gives
    // "menu.render -"; a highlight of budget gives "menu.render budget".
    log_->add("menu.render " + viewModel.selectedId.value_or("-"));
    renders.add(viewModel);
  }
  // Sends the id as given, even one that no menu row has, and leaves any check to the delegate.
  void choose(const std::string& id) {
    send([&](SideMenuViewDelegate& d) { d.didSelect(id); });
  }
  Renders<SideMenuViewModel> renders;

 private:
  std::shared_ptr<CallLog> log_;
};

using FakeSideMenuViewFactory = FakeFactoryOf<SideMenuViewFactory, FakeSideMenuView>;

class FakeCrashView final : public FakeView<CrashView, CrashViewDelegate> {
 public:
  explicit FakeCrashView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void renderCrash(const CrashViewModel& viewModel) override {
    // The phase text is appended to the tag, so the log alone shows which stage of the alert was
    // drawn.
    log_->add("crash.render " + viewModel.phase);
    renders.add(viewModel);
  }
  // Each tap helper forwards one alert button to the delegate, and none of them logs.
  void tapImOk() {
    send([](CrashViewDelegate& d) { d.didTapImOk(); });
  }
  void tapCrashButOk() {
    send([](CrashViewDelegate& d) { d.didTapCrashButOk(); });
  }
  void tapNeedHelp() {
    send([](CrashViewDelegate& d) { d.didTapNeedHelp(); });
  }
  void tapImSafe() {
    send([](CrashViewDelegate& d) { d.didTapImSafe(); });
  }
  Renders<CrashViewModel> renders;

 private:
  std::shared_ptr<CallLog> log_;
};

using FakeCrashViewFactory = FakeFactoryOf<CrashViewFactory, FakeCrashView>;

}  // namespace pelmora::testing
