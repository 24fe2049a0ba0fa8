/*
 * Drives the landing unit. On activation it presents the notice. It turns the presenter's open and
 * close requests into router calls that detach one form before attaching the other. It passes a
 * finished login or sign-up up to the parent as didAuthenticate.
 */
#include "features/household/landing/LandingInteractor.h"

namespace pelmora {

LandingInteractor::LandingInteractor(std::shared_ptr<LandingPresentable> presenter, std::string notice)
    : PresentableInteractor(std::move(presenter)), notice_(std::move(notice)) {}

void LandingInteractor::didBecomeActive() { presenter()->present(notice_); }

void LandingInteractor::openSignUp() {
  auto router = this->router();
  // The router is held weakly; once it is gone the request is dropped.
  if (!router) return;
  // Login is detached first so opening sign-up from the login form does not leave both attached.
  router->routeAwayFromLogin();
  router->routeToSignUp();
}

void LandingInteractor::openLogin() {
  auto router = this->router();
  if (!router) return;
  // Same order as openSignUp, with the forms swapped.
  router->routeAwayFromSignUp();
  router->routeToLogin();
}

void LandingInteractor::closeLogin() {
  if (auto router = this->router()) router->routeAwayFromLogin();
}

void LandingInteractor::closeSignUp() {
  if (auto router = this->router()) router->routeAwayFromSignUp();
}

// On success the child stays attached: the root routes away from the whole landing unit.
void LandingInteractor::didCompleteLogin(LoginInteractable&, const Session& session) {
  // A login carries no invite code, so an empty string is passed.
  forward(&LandingListener::didAuthenticate, session, "");
}

// Back from the login form is handled like a close from the landing view.
void LandingInteractor::didRequestClose(LoginInteractable&) { closeLogin(); }

void LandingInteractor::didCompleteSignUp(SignUpInteractable&, const Session& session, const std::string& inviteCode) {
  forward(&LandingListener::didAuthenticate, session, inviteCode);
}

void LandingInteractor::didRequestClose(SignUpInteractable&) { closeSignUp(); }

}  // namespace pelmora
