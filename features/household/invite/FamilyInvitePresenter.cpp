/*
 * Turns the interactor's loading, invite and error states into FamilyInviteViewModel values, hands
 * each one to the view, and forwards the view's close and retry taps to the listener.
 */
#include "features/household/invite/FamilyInvitePresenter.h"

#include "services/api/UrlEncoding.h"

namespace pelmora {

FamilyInvitePresenter::FamilyInvitePresenter(std::shared_ptr<FamilyInviteViewable> view, std::string linkBase)
    : Presenter(std::move(view)), linkBase_(std::move(linkBase)) {}

void FamilyInvitePresenter::presentLoading() {
  // Starts from the last model, so a retry keeps the code and link already on screen while
  // loading.
  FamilyInviteViewModel next = viewModel_;
  next.isLoading = true;
  next.errorMessage.reset();
  render(std::move(next));
}

void FamilyInvitePresenter::present(const FamilyInvite& invite) {
  // Starts from a default model, so a new invite drops whatever loading flag or error the last
  // model held.
  FamilyInviteViewModel next;
  next.code = invite.code;
  // Encoded as one segment: a code holding "/", "?", "#" or "%" cannot change the link's path or query.
  next.link = linkBase_ + encodePathSegment(invite.code);
  next.expiresLabel = kExpiresLabel;
  render(std::move(next));
}

void FamilyInvitePresenter::presentError(const std::string& message) {
  // Keeps the last code and link; only the loading flag and the message change.
  FamilyInviteViewModel next = viewModel_;
  next.isLoading = false;
  next.errorMessage = message;
  render(std::move(next));
}

void FamilyInvitePresenter::didTapClose() { forward(&FamilyInvitePresentableListener::close); }

void FamilyInvitePresenter::didTapRetry() { forward(&FamilyInvitePresentableListener::retry); }

// The stored model is what viewModel() returns and what the next presentLoading or presentError
// builds on.
void FamilyInvitePresenter::render(FamilyInviteViewModel next) {
  viewModel_ = std::move(next);
  view()->renderFamilyInvite(viewModel_);
}

}  // namespace pelmora
