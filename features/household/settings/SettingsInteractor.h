/*
 * Declares the account page's interactor. It receives the user's intents from its presenter, the
 * deletion failure from its listener, and the close and household-change reports from its two
 * child units. It reaches the router only through a weak pointer that is set after construction.
 */
#pragma once

#include "features/household/settings/SettingsContracts.h"
#include "ribs/Interactor.h"

#include <memory>

namespace pelmora {

// The account page: opens the household and places pages and passes sign-out, account deletion
// and household changes up to home.
class SettingsInteractor final : public PresentableInteractor<SettingsPresentable, SettingsListener>,
                                 public SettingsInteractable,
                                 public SettingsPresentableListener {
 public:
  SettingsInteractor(std::shared_ptr<SettingsPresentable> presenter,
                     std::shared_ptr<SessionManagerInterface> sessionManager,
                     std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService);

  // Returns null if the router was never set or has been destroyed; every caller in the .cpp
  // checks for this.
  std::shared_ptr<SettingsRouting> router() const override { return router_.lock(); }
  // The reference is weak, so the router alone decides how long the router lives.
  void setRouter(std::weak_ptr<SettingsRouting> router) override { router_ = std::move(router); }

  void back() override;
  void household() override;
  void closeHousehold() override;
  void places() override;
  void closePlaces() override;
  void signOut() override;
  void deleteAccount() override;
  void simulateCrash() override;

  // Comes back through the reply handle passed out by deleteAccount, possibly long after the
  // request.
  void didFailToDeleteAccount(const std::string& message) override;

  // Reported by the household child; this interactor only passes it on and leaves the household
  // page open.
  void didChangeFamily(HouseholdInteractable& interactor) override;
  void didRequestClose(HouseholdInteractable& interactor) override;
  // Overloaded on the child type, so each child's close request picks its own route-away call.
  void didRequestClose(ManagePlacesInteractable& interactor) override;

 protected:
  void didBecomeActive() override;

 private:
  // Read only in didBecomeActive, for the current session's email.
  std::shared_ptr<SessionManagerInterface> sessionManager_;
  std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService_;
  // Weak, so the router does not own itself through its own interactor.
  std::weak_ptr<SettingsRouting> router_;
};

}  // namespace pelmora
