#include "features/household/root/RootInteractor.h"

#include "features/household/join/InviteCodeText.h"
#include "features/household/join/JoinFamilyInteractor.h"
#include "features/household/openroot/OpenRootWorkflow.h"
#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"
#include "platform/async/MainExecutor.h"
#include "services/values/UnicodeWhitespace.h"

#include <optional>
#include <string>

namespace pelmora {
namespace {

constexpr const char* kDeleteFailedText = "Couldn't delete your account. Please try again.";
constexpr const char* kSessionExpiredText = "Your session expired. Please sign in again.";
constexpr const char* kAccountDeletedText = "Your account was deleted.";

bool isAttached(const std::shared_ptr<MainActionableItem>& item) { return item != nullptr; }

// The same user, whatever tokens a renewal gave them since.
bool sameUser(const std::optional<Session>& current, const Session& session) {
  return current && current->email == session.email && current->userId == session.userId;
}

}  // namespace

RootInteractor::RootInteractor(std::shared_ptr<RootPresentable> presenter,
                               std::shared_ptr<SessionManagerInterface> sessionManager,
                               std::shared_ptr<AuthServiceInterface> authService,
                               FamilyServiceFactory familyServiceFactory,
                               UserAccountServiceFactory userAccountServiceFactory,
                               std::shared_ptr<SessionExpiryServiceInterface> sessionExpiryService)
    : PresentableInteractor(std::move(presenter)),
      sessionManager_(std::move(sessionManager)),
      authService_(std::move(authService)),
      familyServiceFactory_(std::move(familyServiceFactory)),
      userAccountServiceFactory_(std::move(userAccountServiceFactory)),
      sessionExpiryService_(std::move(sessionExpiryService)) {}

void RootInteractor::didBecomeActive() {
  sessionManager_->restoreSession();
  // Listening starts before the first route: a request the new main unit sends at once may
  // already be refused, and that expiry must not be lost.
  activeScope().launch(watchExpiredSessions());
  if (sessionManager_->hasSession()) {
    showMain();
  } else if (auto router = this->router()) {
    router->routeToLanding("");
  }
}

void RootInteractor::showMain() {
  if (auto router = this->router()) mainItem_.set(router->routeToMain());
}

Task<void> RootInteractor::watchExpiredSessions() {
  auto expiries = sessionExpiryService_->sessionExpiredEvents().collect([this](Unit) { logOutLater(); });
  co_await std::move(expiries);
}

// An expiry may be reported from inside a unit that is still being attached; the tree is only
// changed once that step has returned.
void RootInteractor::logOutLater() {
  std::weak_ptr<Interactor> weak = weak_from_this();
  MainExecutor::immediate().post([weak] {
    auto self = std::dynamic_pointer_cast<RootInteractor>(weak.lock());
    if (self && self->isActive()) self->logOutToLanding(kSessionExpiredText);
  });
}

void RootInteractor::didAuthenticate(const Session& session, const std::string& inviteCode) {
  sessionManager_->setSession(session);
  if (auto router = this->router()) router->routeAwayFromLanding();
  if (isBlank(inviteCode)) {
    showMain();
    return;
  }
  activeScope().launch(joinThenShowMain(inviteCode));
}

Task<void> RootInteractor::joinThenShowMain(std::string inviteCode) {
  auto service = familyServiceFactory_();
  // Read as the join page reads it; a text that holds no code goes as typed, and the refusal
  // brings it back in the join field, as typed, to mend.
  Attempt<Family> joined = co_await attempt(service->acceptInvite(inviteCodeFrom(inviteCode).value_or(inviteCode)));
  std::optional<std::string> refusal;
  if (!joined.succeeded()) refusal = failureText(joined.failure(), JoinFamilyInteractor::kJoinFailedText);
  // The session may have expired while the request ran, and landing is back on screen: the
  // signed-in shell is only shown while someone is signed in.
  if (!sessionManager_->hasSession()) co_return;
  if (!refusal) {
    showMain();
    co_return;
  }
  // The account is made, in a household of its own. The newcomer is told, in the service's words,
  // where the keyboard lands, with the code back in the field to mend or send again, and can join
  // from there or go on without joining.
  if (auto router = this->router()) router->routeToJoin({inviteCode, kInviteRefusedText + *refusal});
}

void RootInteractor::didJoinFamily(JoinFamilyInteractable&) { leaveJoinForMain(); }

void RootInteractor::didCancelJoin(JoinFamilyInteractable&) { leaveJoinForMain(); }

void RootInteractor::leaveJoinForMain() {
  if (auto router = this->router()) router->routeAwayFromJoin();
  if (sessionManager_->hasSession()) showMain();
}

void RootInteractor::didLogout(MainInteractable&) { logOutToLanding(""); }

void RootInteractor::logOutToLanding(const std::string& notice) {
  auto session = sessionManager_->currentSession();
  if (!session) return;
  activeScope().launch(signOutOnServer(session->accessToken, session->refreshToken));
  sessionManager_->clearSession();
  mainItem_.set(nullptr);
  if (auto router = this->router()) {
    router->routeAwayFromJoin();
    router->routeAwayFromMain();
    router->routeToLanding(notice);
  }
}

Task<void> RootInteractor::signOutOnServer(std::string accessToken, std::string refreshToken) {
  // The user is signed out here whatever the server says: the tokens are already forgotten.
  (co_await attempt(authService_->logout(accessToken, refreshToken).collect())).ignoreFailure();
}

void RootInteractor::didDeleteAccount(MainInteractable&, std::weak_ptr<AccountDeletionReply> reply) {
  auto session = sessionManager_->currentSession();
  if (!session || !deletion_.isCompleted()) return;
  deletion_ = activeScope().launch(deleteAccount(*session, std::move(reply)));
}

Task<void> RootInteractor::deleteAccount(Session session, std::weak_ptr<AccountDeletionReply> reply) {
  auto service = userAccountServiceFactory_();
  Attempt<Unit> deleted = co_await attempt(service->deleteAccount().first());
  // A failed deletion leaves the user signed in where they were, and the page that asked says why.
  if (!deleted.succeeded()) {
    std::string message = failureText(deleted.failure(), kDeleteFailedText);
    if (auto asker = reply.lock()) asker->didFailToDeleteAccount(message);
    co_return;
  }
  // Someone else may have signed in while the request ran; their sign-in stays.
  if (!sameUser(sessionManager_->currentSession(), session)) co_return;
  sessionManager_->clearSession();
  mainItem_.set(nullptr);
  if (auto router = this->router()) {
    router->routeAwayFromMain();
    // Told, so that the landing page does not read as after a sign-out.
    router->routeToLanding(kAccountDeletedText);
  }
}

void RootInteractor::didChangeHousehold(MainInteractable&) {
  mainItem_.set(nullptr);
  auto router = this->router();
  if (!router) return;
  router->routeAwayFromMain();
  mainItem_.set(router->routeToMain());
}

Task<std::shared_ptr<MainActionableItem>> RootInteractor::waitForLogin() {
  auto attached = mainItem_.flow().filter(isAttached).first();
  co_return co_await std::move(attached);
}

Job RootInteractor::openRoot() {
  openRootJob_.cancel();
  if (!isActive()) return Job();
  auto self = std::dynamic_pointer_cast<RootActionableItem>(shared_from_this());
  auto workflow = std::make_shared<OpenRootWorkflow>();
  openRootJob_ = workflow->subscribe(std::move(self), activeScope());
  return openRootJob_;
}

}  // namespace pelmora
