/*
 * Runs the household page's requests. The request methods (load, rename, remove, leave) first
 * check that the unit is active, put the page into its loading state and launch a coroutine on the
 * active scope. That coroutine awaits the family service and shows either the returned household
 * or a failure text. Leaving and joining are reported to the parent listener, while invite and
 * join are passed to the router while it is still alive.
 */
#include "features/household/household/HouseholdInteractor.h"

#include "features/support/FailureText.h"

namespace pelmora {

HouseholdInteractor::HouseholdInteractor(std::shared_ptr<HouseholdPresentable> presenter,
                                         std::shared_ptr<FamilyServiceInterface> familyService)
    : PresentableInteractor(std::move(presenter)), familyService_(std::move(familyService)) {}

void HouseholdInteractor::didBecomeActive() {
  // Resets the guards on each activation, so a guard still set from an earlier activation cannot
  // block removes or leave now.
  removing_.clear();
  leaving_ = false;
  load();
}

void HouseholdInteractor::retry() { load(); }

// The page's events can arrive after the unit was deactivated (a click queued behind the close):
// they find no scope to run in and are dropped.
void HouseholdInteractor::load() {
  if (!isActive()) return;
  presenter()->presentLoading();
  // The loading state is shown before the launch, so the page is already marked busy when the
  // request starts.
  activeScope().launch(runLoad());
}

Task<void> HouseholdInteractor::runLoad() {
  Attempt<Family> loaded = co_await attempt(familyService_->family());
  showResult(loaded, kLoadFailedText);
}

void HouseholdInteractor::rename(const std::string& name) {
  if (!isActive()) return;
  presenter()->presentLoading();
  activeScope().launch(runRename(name));
}

Task<void> HouseholdInteractor::runRename(std::string name) {
  Attempt<Family> renamed = co_await attempt(familyService_->rename(std::move(name)));
  showResult(renamed, kRenameFailedText);
}

void HouseholdInteractor::removeMember(const std::string& userId) {
  if (!isActive()) return;
  // insert fails when that userId is already in the set, so a second tap on the same member is
  // dropped while the first request runs; other members can still be removed alongside it.
  if (!removing_.insert(userId).second) return;
  presenter()->presentLoading();
  activeScope().launch(runRemoveMember(userId));
}

Task<void> HouseholdInteractor::runRemoveMember(std::string userId) {
  Attempt<Family> updated = co_await attempt(familyService_->removeMember(userId));
  // Erased before the result is shown, on success and failure alike, so the same member can be
  // tried again after a failure.
  removing_.erase(userId);
  showResult(updated, kRemoveFailedText);
}

void HouseholdInteractor::leave() {
  if (!isActive() || leaving_) return;
  leaving_ = true;
  presenter()->presentLoading();
  activeScope().launch(runLeave());
}

Task<void> HouseholdInteractor::runLeave() {
  Attempt<Family> left = co_await attempt(familyService_->leave());
  // Reset on failure and success alike, so the user can leave again after an error.
  leaving_ = false;
  if (!left.succeeded()) {
    presenter()->presentError(failureText(left.failure(), kLeaveFailedText));
    co_return;
  }
  // The page stays in its loading state: the whole signed-in part is about to be rebuilt.
  forward(&HouseholdListener::didChangeFamily, *this);
}

void HouseholdInteractor::showResult(const Attempt<Family>& family, const char* fallback) {
  // presentError also clears the loading flag, so this path needs no hideLoading.
  if (!family.succeeded()) {
    presenter()->presentError(failureText(family.failure(), fallback));
    return;
  }
  // present leaves isLoading unchanged, so the loading flag is cleared here first.
  presenter()->hideLoading();
  presenter()->present(family.value());
}

void HouseholdInteractor::back() { forward(&HouseholdListener::didRequestClose, *this); }

void HouseholdInteractor::invite() {
  // The router is held weakly; if it is gone, the tap does nothing.
  if (auto routing = router()) routing->routeToInvite();
}

void HouseholdInteractor::join() {
  if (auto routing = router()) routing->routeToJoin();
}

void HouseholdInteractor::didFinishInvite(FamilyInviteInteractable&) {
  if (auto routing = router()) routing->routeAwayFromInvite();
}

void HouseholdInteractor::didJoinFamily(JoinFamilyInteractable&) {
  // The join child is removed before the parent hears of the change.
  if (auto routing = router()) routing->routeAwayFromJoin();
  forward(&HouseholdListener::didChangeFamily, *this);
}

void HouseholdInteractor::didCancelJoin(JoinFamilyInteractable&) {
  // Cancelling only removes the child; the household is not reloaded.
  if (auto routing = router()) routing->routeAwayFromJoin();
}

}  // namespace pelmora
