#include "features/household/join/JoinFamilyInteractor.h"

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"

namespace pelmora {

JoinFamilyInteractor::JoinFamilyInteractor(std::shared_ptr<JoinFamilyPresentable> presenter,
                                           std::shared_ptr<FamilyServiceInterface> familyService)
    : PresentableInteractor(std::move(presenter)), familyService_(std::move(familyService)) {}

void JoinFamilyInteractor::didBecomeActive() {
  joining_ = false;
  presenter()->present();
}

void JoinFamilyInteractor::submit(const std::string& code) {
  if (joining_) return;
  joining_ = true;
  presenter()->presentLoading();
  activeScope().launch(runJoin(code));
}

void JoinFamilyInteractor::cancel() { forward(&JoinFamilyListener::didCancelJoin, *this); }

Task<void> JoinFamilyInteractor::runJoin(std::string code) {
  Attempt<Family> joined = co_await attempt(familyService_->acceptInvite(std::move(code)));
  joining_ = false;
  if (!joined.succeeded()) {
    presenter()->presentError(failureText(joined.failure(), kJoinFailedText));
    co_return;
  }
  // The household the service returns is not needed: the whole signed-in part is rebuilt.
  forward(&JoinFamilyListener::didJoinFamily, *this);
}

}  // namespace pelmora
