#pragma once

#include "features/household/main/MainContracts.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"
#include "services/api/HouseholdScope.h"
#include "services/crash/CrashDetectionServiceInterface.h"
#include "services/household/FamilyServiceInterface.h"
#include "services/location/LocationServiceInterface.h"

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The signed-in shell: one content tab at a time, the side menu's highlight following it, and the
// crash alert over everything when a crash is reported.
class MainInteractor final : public PresentableInteractor<MainPresentable, MainListener>,
                             public MainInteractable,
                             public MainPresentableListener {
 public:
  // Who may simulate a crash with the developer gesture.
  static constexpr const char* kDeveloperEmail = "developer@pelmora.test";
  static constexpr const char* kDemoEmailDomain = "example.com";

  MainInteractor(std::shared_ptr<MainPresentable> presenter,
                 std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService,
                 std::shared_ptr<SessionManagerInterface> sessionManager,
                 std::shared_ptr<LocationServiceInterface> locationService,
                 std::shared_ptr<HouseholdScope> householdScope = nullptr,
                 std::shared_ptr<FamilyServiceInterface> familyService = nullptr);

  std::shared_ptr<MainRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<MainRouting> router) override { router_ = std::move(router); }
  // The open tab: nothing until one is chosen, then "home", "calendar", "groceries" or "budget".
  const std::optional<std::string>& currentTab() const { return currentTab_; }

  Task<void> showHome() override;
  Task<void> showBudget() override;
  Task<void> showDefault() override;

  void didSelectMenuItem(const std::string& itemId) override;
  void didLoadMenuItems(const std::vector<std::string>& itemIds) override;

  void didRequestLogout(HomeInteractable& interactor) override;
  void didRequestDeleteAccount(HomeInteractable& interactor, std::weak_ptr<AccountDeletionReply> reply) override;
  void didChangeHousehold(HomeInteractable& interactor) override;

  void didResolveCrash(CrashInteractable& interactable) override;

  void tripleShake() override;
  void chooseTab(std::size_t position) override;

 protected:
  void didBecomeActive() override;
  void willResignActive() override;

 private:
  void select(const std::string& id);
  Task<void> openCrashAlerts();
  Task<void> followHousehold();
  Task<void> moveOn();

  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService_;
  std::shared_ptr<SessionManagerInterface> sessionManager_;
  std::shared_ptr<LocationServiceInterface> locationService_;
  std::shared_ptr<HouseholdScope> householdScope_;
  // Asked where the member is now before the screens move on, so that the new ones can say it.
  std::shared_ptr<FamilyServiceInterface> familyService_;
  // The screens are going to be built anew for the member's household: what the scope names stays.
  bool movingOn_ = false;
  std::weak_ptr<MainRouting> router_;
  std::optional<std::string> currentTab_;
  // The menu's entries, in its order, once it reported them.
  std::vector<std::string> menuItemIds_;
};

}  // namespace pelmora
