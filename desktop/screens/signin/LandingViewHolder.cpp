/*
 * Makes the landing screen on first need with its buttons calling the delegate's openSignUp and
 * openLogin, writes the model's texts into its labels, and shows or hides the login and sign-up
 * forms as pages over it. Each page's Back goes to that form's own delegate, not to landing's.
 */
#include "desktop/screens/signin/LandingViewHolder.h"

#include "desktop/kit/TamselLabel.h"
#include "desktop/screens/signin/LandingScreen.h"

namespace pelmora {
namespace {

// The page's "Back" goes to the form's own delegate: the form's unit asks landing to close it.
template <class Viewable>
std::function<void()> backOf(const std::shared_ptr<ViewControllable>& child) {
  // The child is held weakly: once it is gone, or childHolder finds no form of the expected kind,
  // or the form has no delegate, Back does nothing.
  return [weak = std::weak_ptr<ViewControllable>(child)] {
    auto live = weak.lock();
    if (!live) return;
    auto form = childHolder<Viewable>(live);
    if (!form) return;
    if (auto delegate = form->delegate()) delegate->didTapBack();
  };
}

}  // namespace

LandingScreen* LandingViewHolder::screen() {
  return screen_.get([this] {
    // shared_from_this requires the holder to be owned by a shared_ptr before the screen is first
    // asked for.
    auto self = shared_from_this();
    return new LandingScreen(delegateAction(self, [](LandingViewDelegate& d) { d.openSignUp(); }),
                             delegateAction(self, [](LandingViewDelegate& d) { d.openLogin(); }));
  });
}

QWidget* LandingViewHolder::makeNSView() { return screen(); }

void LandingViewHolder::renderLanding(const LandingViewModel& viewModel) {
  screen()->titleLabel()->setText(QString::fromStdString(viewModel.appName));
  screen()->taglineLabel()->setText(QString::fromStdString(viewModel.tagline));
  screen()->noticeLabel()->setText(QString::fromStdString(viewModel.notice));
}

void LandingViewHolder::showLogin(std::shared_ptr<LoginViewControllable> child) {
  screen()->pushChild(viewOf(child), "Log in", backOf<LoginViewable>(child));
}

void LandingViewHolder::showSignUp(std::shared_ptr<SignUpViewControllable> child) {
  screen()->pushChild(viewOf(child), "Create account", backOf<SignUpViewable>(child));
}

void LandingViewHolder::hideLogin() { screen()->popChild(); }

void LandingViewHolder::hideSignUp() { screen()->popChild(); }

}  // namespace pelmora
