#include "features/household/join/JoinFamilyPresenter.h"

namespace pelmora {

void JoinFamilyPresenter::present() { render(false, std::nullopt); }

void JoinFamilyPresenter::presentLoading() { render(true, std::nullopt); }

void JoinFamilyPresenter::presentError(const std::string& message) { render(false, message); }

void JoinFamilyPresenter::didSubmitCode(const std::string& code) {
  forward(&JoinFamilyPresentableListener::submit, code);
}

void JoinFamilyPresenter::didTapCancel() { forward(&JoinFamilyPresentableListener::cancel); }

void JoinFamilyPresenter::render(bool isLoading, std::optional<std::string> errorMessage) {
  viewModel_.isLoading = isLoading;
  viewModel_.errorMessage = std::move(errorMessage);
  view()->renderJoinFamily(viewModel_);
}

}  // namespace pelmora
