/*
 * Maps the join interactor's states onto JoinFamilyViewModel renders and forwards the view's
 * submit, cancel and discard answers to the listener.
 */
#include "features/household/join/JoinFamilyPresenter.h"

namespace pelmora {

void JoinFamilyPresenter::present() { render(false, std::nullopt); }

void JoinFamilyPresenter::presentDiscardQuestion(const std::string& question) { render(false, std::nullopt, question); }

void JoinFamilyPresenter::presentRefused(const RefusedInvite& refused) {
  // Fills the field before rendering, so the view shows the code together with the notice on the
  // error line.
  view()->fillCode(refused.code);
  render(false, refused.notice);
}

void JoinFamilyPresenter::didConfirmJoin() { forward(&JoinFamilyPresentableListener::confirmJoin); }

void JoinFamilyPresenter::didDeclineJoin() { forward(&JoinFamilyPresentableListener::declineJoin); }

void JoinFamilyPresenter::presentLoading() { render(true, std::nullopt); }

void JoinFamilyPresenter::presentError(const std::string& message) { render(false, message); }

void JoinFamilyPresenter::didSubmitCode(const std::string& code) {
  forward(&JoinFamilyPresentableListener::submit, code);
}

void JoinFamilyPresenter::didTapCancel() { forward(&JoinFamilyPresentableListener::cancel); }

// Sets all three fields on every call, so any state not passed in is cleared: presentError after a
// discard question removes the question.
void JoinFamilyPresenter::render(bool isLoading, std::optional<std::string> errorMessage,
                                 std::optional<std::string> discardQuestion) {
  viewModel_.isLoading = isLoading;
  viewModel_.errorMessage = std::move(errorMessage);
  viewModel_.discardQuestion = std::move(discardQuestion);
  view()->renderJoinFamily(viewModel_);
}

}  // namespace pelmora
