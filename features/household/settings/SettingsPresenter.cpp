/*
 * Keeps one SettingsViewModel and renders the whole of it after every change. Each present call
 * edits only its own fields and keeps the rest as they were. Each view tap is forwarded to the
 * matching listener method, one to one.
 */
#include "features/household/settings/SettingsPresenter.h"

namespace pelmora {

void SettingsPresenter::presentEmail(const std::optional<std::string>& email) {
  // A missing email is rendered as an empty string, not left unset.
  viewModel_.email = email.value_or("");
  view()->renderSettings(viewModel_);
}

void SettingsPresenter::presentDeleting(bool deleting) {
  // presentDeleting(false) leaves any error in place. Example: a failure "x" followed by
  // presentDeleting(false) still shows "x".
  viewModel_.isDeleting = deleting;
  // A new attempt takes the last failure away.
  if (deleting) viewModel_.errorMessage.reset();
  view()->renderSettings(viewModel_);
}

void SettingsPresenter::presentDeleteFailed(const std::string& message) {
  // A failure also ends the busy state. Example: presentDeleting(true), then
  // presentDeleteFailed("x"), gives isDeleting false and errorMessage "x".
  viewModel_.isDeleting = false;
  viewModel_.errorMessage = message;
  view()->renderSettings(viewModel_);
}

void SettingsPresenter::didTapBack() { forward(&SettingsPresentableListener::back); }
void SettingsPresenter::didTapHousehold() { forward(&SettingsPresentableListener::household); }
void SettingsPresenter::didCloseHousehold() { forward(&SettingsPresentableListener::closeHousehold); }
void SettingsPresenter::didTapPlaces() { forward(&SettingsPresentableListener::places); }
void SettingsPresenter::didClosePlaces() { forward(&SettingsPresentableListener::closePlaces); }
void SettingsPresenter::didTapSignOut() { forward(&SettingsPresentableListener::signOut); }
// Forwarded only on a confirmed deletion; the tap itself does not reach the interactor.
void SettingsPresenter::didConfirmDeleteAccount() { forward(&SettingsPresentableListener::deleteAccount); }
void SettingsPresenter::didTapSimulateCrash() { forward(&SettingsPresentableListener::simulateCrash); }

}  // namespace pelmora
