#pragma once

#include "features/household/root/RootContracts.h"
#include "platform/async/Job.h"
#include "platform/async/StateStream.h"
#include "ribs/Interactor.h"
#include "services/auth/AuthServiceInterface.h"
#include "services/auth/UserAccountServiceInterface.h"
#include "services/household/FamilyServiceInterface.h"
#include "services/session/SessionExpiryServiceInterface.h"
#include "services/session/SessionManagerInterface.h"

#include <functional>
#include <memory>
#include <string>

namespace pelmora {

using FamilyServiceFactory = std::function<std::shared_ptr<FamilyServiceInterface>()>;
using UserAccountServiceFactory = std::function<std::shared_ptr<UserAccountServiceInterface>()>;

// Where every sign-in, sign-out, account deletion, expired session and household change ends up.
// Signed out, landing is attached; signed in, main is. The session decides which, so no road ends
// in the signed-in shell without a session, and there is never more than one main.
class RootInteractor final : public PresentableInteractor<RootPresentable, RootListener>,
                             public RootInteractable,
                             public RootPresentableListener,
                             public RootActionableItem,
                             public AppNavigator {
 public:
  RootInteractor(std::shared_ptr<RootPresentable> presenter, std::shared_ptr<SessionManagerInterface> sessionManager,
                 std::shared_ptr<AuthServiceInterface> authService, FamilyServiceFactory familyServiceFactory,
                 UserAccountServiceFactory userAccountServiceFactory,
                 std::shared_ptr<SessionExpiryServiceInterface> sessionExpiryService);

  std::shared_ptr<RootRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<RootRouting> router) override { router_ = std::move(router); }

  void didAuthenticate(const Session& session, const std::string& inviteCode) override;
  void didLogout(MainInteractable& main) override;
  void didDeleteAccount(MainInteractable& main, std::weak_ptr<AccountDeletionReply> reply) override;
  void didChangeHousehold(MainInteractable& main) override;
  // The join page of a new account: joined or not, the signed-in shell follows.
  void didJoinFamily(JoinFamilyInteractable& join) override;
  void didCancelJoin(JoinFamilyInteractable& join) override;

  // What a new account hears when its invite code was refused, before the service's reason.
  static constexpr const char* kInviteRefusedText = "Your account is ready, but the invite code didn't work: ";

  Task<std::shared_ptr<MainActionableItem>> waitForLogin() override;
  Job openRoot() override;

 protected:
  void didBecomeActive() override;

 private:
  // `notice` says why on the first page; empty when the user signed out themselves.
  void logOutToLanding(const std::string& notice);
  void logOutLater();
  void showMain();
  void leaveJoinForMain();
  Task<void> signOutOnServer(std::string accessToken, std::string refreshToken);
  Task<void> joinThenShowMain(std::string inviteCode);
  Task<void> deleteAccount(Session session, std::weak_ptr<AccountDeletionReply> reply);
  Task<void> watchExpiredSessions();

  std::shared_ptr<SessionManagerInterface> sessionManager_;
  std::shared_ptr<AuthServiceInterface> authService_;
  FamilyServiceFactory familyServiceFactory_;
  UserAccountServiceFactory userAccountServiceFactory_;
  std::shared_ptr<SessionExpiryServiceInterface> sessionExpiryService_;
  std::weak_ptr<RootRouting> router_;
  // The attached main unit, or nothing.
  StateStream<std::shared_ptr<MainActionableItem>> mainItem_{nullptr};
  Job openRootJob_;
  // The deletion under way: a second request while it runs is ignored.
  Job deletion_;
};

}  // namespace pelmora
