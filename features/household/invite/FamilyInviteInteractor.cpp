/*
 * Creates an invitation each time the child becomes active or the user retries, and shows either
 * the invite or a failure text; closing is passed to the listener.
 */
#include "features/household/invite/FamilyInviteInteractor.h"

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"

namespace pelmora {

FamilyInviteInteractor::FamilyInviteInteractor(std::shared_ptr<FamilyInvitePresentable> presenter,
                                               std::shared_ptr<FamilyServiceInterface> familyService)
    : PresentableInteractor(std::move(presenter)), familyService_(std::move(familyService)) {}

// Every activation asks for a new invite, so reopening the child requests a new code.
void FamilyInviteInteractor::didBecomeActive() { createInvite(); }

void FamilyInviteInteractor::retry() { createInvite(); }

void FamilyInviteInteractor::close() { forward(&FamilyInviteListener::didFinishInvite, *this); }

void FamilyInviteInteractor::createInvite() {
  presenter()->presentLoading();
  activeScope().launch(runCreateInvite());
}

Task<void> FamilyInviteInteractor::runCreateInvite() {
  Attempt<FamilyInvite> result = co_await attempt(familyService_->createInvite());
  if (result.succeeded()) {
    presenter()->present(result.value());
  } else {
    presenter()->presentError(failureText(result.failure(), kCreateFailedText));
  }
}

}  // namespace pelmora
