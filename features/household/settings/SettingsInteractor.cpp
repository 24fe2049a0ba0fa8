/*
 * Runs the account page. When it becomes active, it shows the signed-in email. It opens and closes
 * the household and places pages through a weakly held router. Back, sign-out, account deletion
 * and household changes are handed to its listener. Deletion first shows the page as busy, then
 * passes the listener a weak reply handle, so a failure comes back through didFailToDeleteAccount.
 * Close requests from the two child pages become the matching route-away calls.
 */
#include "features/household/settings/SettingsInteractor.h"

namespace pelmora {

SettingsInteractor::SettingsInteractor(std::shared_ptr<SettingsPresentable> presenter,
                                       std::shared_ptr<SessionManagerInterface> sessionManager,
                                       std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService)
    : PresentableInteractor(std::move(presenter)),
      sessionManager_(std::move(sessionManager)),
      crashDetectionService_(std::move(crashDetectionService)) {}

void SettingsInteractor::didBecomeActive() {
  std::optional<std::string> email;
  // With no current session the optional stays empty, and the presenter turns that into an empty
  // address.
  if (auto session = sessionManager_->currentSession()) email = session->email;
  // This runs on every activation, so the address is read again each time the page comes back.
  presenter()->presentEmail(email);
}

void SettingsInteractor::back() { forward(&SettingsListener::didRequestClose, *this); }

void SettingsInteractor::household() {
  // router() locks a weak pointer, so once the router is gone or was never set, the tap does
  // nothing.
  if (auto routing = router()) routing->routeToHousehold();
}

void SettingsInteractor::closeHousehold() {
  if (auto routing = router()) routing->routeAwayFromHousehold();
}

void SettingsInteractor::places() {
  if (auto routing = router()) routing->routeToPlaces();
}

void SettingsInteractor::closePlaces() {
  if (auto routing = router()) routing->routeAwayFromPlaces();
}

void SettingsInteractor::signOut() { forward(&SettingsListener::didRequestSignOut, *this); }

void SettingsInteractor::deleteAccount() {
  // The busy state is shown before forwarding, so a failure reported during the forward call is
  // rendered after it and clears the busy flag again.
  presenter()->presentDeleting(true);
  // shared_from_this requires this interactor to be owned by a shared_ptr. The handle is weak, so
  // a pending deletion does not keep the interactor alive; the listener has to lock it before
  // replying.
  std::weak_ptr<AccountDeletionReply> reply = std::dynamic_pointer_cast<AccountDeletionReply>(shared_from_this());
  forward(&SettingsListener::didRequestDeleteAccount, *this, std::move(reply));
}

void SettingsInteractor::didFailToDeleteAccount(const std::string& message) {
  // A failure that arrives after the page was deactivated is dropped instead of being rendered.
  if (!isActive()) return;
  presenter()->presentDeleteFailed(message);
}

// Goes straight to the crash detection service without telling the listener.
void SettingsInteractor::simulateCrash() { crashDetectionService_->simulateCrash(); }

void SettingsInteractor::didChangeFamily(HouseholdInteractable&) {
  // The household page stays: the whole signed-in part is about to be replaced.
  forward(&SettingsListener::didChangeHousehold, *this);
}

// Only the household child reports through this overload, and its close request becomes a route
// away from it.
void SettingsInteractor::didRequestClose(HouseholdInteractable&) { closeHousehold(); }

void SettingsInteractor::didRequestClose(ManagePlacesInteractable&) { closePlaces(); }

}  // namespace pelmora
