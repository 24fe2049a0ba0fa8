#include "features/household/join/JoinFamilyInteractor.h"

#include "features/household/join/InviteCodeText.h"
#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"

#include <utility>

namespace pelmora {

JoinFamilyInteractor::JoinFamilyInteractor(std::shared_ptr<JoinFamilyPresentable> presenter,
                                           std::shared_ptr<FamilyServiceInterface> familyService,
                                           std::shared_ptr<HouseholdContentsInterface> contents,
                                           std::optional<RefusedInvite> refused)
    : PresentableInteractor(std::move(presenter)),
      familyService_(std::move(familyService)),
      contents_(std::move(contents)),
      refused_(std::move(refused)) {}

void JoinFamilyInteractor::didBecomeActive() {
  joining_ = false;
  askedCode_.reset();
  if (refused_) {
    presenter()->presentRefused(*refused_);
    return;
  }
  presenter()->present();
}

void JoinFamilyInteractor::submit(const std::string& code) {
  if (joining_) return;
  askedCode_.reset();
  // The program's own invite link, pasted whole, is taken as the code it carries; a text that
  // holds no code is refused here, saying what the field takes, and nothing is sent.
  std::optional<std::string> read = inviteCodeFrom(code);
  if (!read) {
    presenter()->presentError(kInviteCodeExpectedText);
    return;
  }
  joining_ = true;
  presenter()->presentLoading();
  activeScope().launch(checkThenJoin(std::move(*read)));
}

void JoinFamilyInteractor::cancel() { forward(&JoinFamilyListener::didCancelJoin, *this); }

void JoinFamilyInteractor::confirmJoin() {
  if (joining_ || !askedCode_ || !isActive()) return;
  joining_ = true;
  std::string code = std::exchange(askedCode_, std::nullopt).value();
  presenter()->presentLoading();
  activeScope().launch(runJoin(std::move(code)));
}

void JoinFamilyInteractor::declineJoin() {
  if (!askedCode_) return;
  askedCode_.reset();
  presenter()->present();
}

// Joining moves the user out of their household; when they are its only member it is deleted with
// everything in it, so that is asked about first. The code is checked before anything is asked: a
// code that lets nobody in is told as the service refuses it, and never asks to delete anything.
// What the household holds is read before every join.
Task<void> JoinFamilyInteractor::checkThenJoin(std::string code) {
  Attempt<FamilyInvite> checked = co_await attempt(familyService_->checkInvite(code));
  if (!checked.succeeded()) {
    joining_ = false;
    presenter()->presentError(failureText(checked.failure(), kJoinFailedText));
    co_return;
  }
  Attempt<std::optional<DiscardedHousehold>> discarded = co_await attempt(contents_->discardedByJoining());
  if (!discarded.succeeded()) {
    joining_ = false;
    presenter()->presentError(failureText(discarded.failure(), kCheckFailedText));
    co_return;
  }
  if (discarded.value()) {
    joining_ = false;
    askedCode_ = std::move(code);
    presenter()->presentDiscardQuestion(discardQuestionText(*discarded.value()));
    co_return;
  }
  co_await runJoin(std::move(code));
}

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
