/*
 * Declares the join page's presenter, which serves both as the interactor's presentable and as the
 * view's delegate.
 */
#pragma once

#include "features/household/join/JoinFamilyContracts.h"
#include "ribs/Interactor.h"

#include <optional>
#include <string>

namespace pelmora {

class JoinFamilyPresenter final : public Presenter<JoinFamilyViewable, JoinFamilyPresentableListener>,
                                  public JoinFamilyPresentable,
                                  public JoinFamilyViewDelegate {
 public:
  using Presenter::Presenter;

  void present() override;
  void presentLoading() override;
  void presentError(const std::string& message) override;
  void presentDiscardQuestion(const std::string& question) override;
  void presentRefused(const RefusedInvite& refused) override;

  // Appearing and disappearing change nothing here.
  void didAppear() override {}
  void willDisappear() override {}
  void didSubmitCode(const std::string& code) override;
  void didTapCancel() override;
  void didConfirmJoin() override;
  void didDeclineJoin() override;

  // The model last handed to the view.
  const JoinFamilyViewModel& viewModel() const { return viewModel_; }

 private:
  // Omitting discardQuestion clears it; every call replaces the whole model.
  void render(bool isLoading, std::optional<std::string> errorMessage,
              std::optional<std::string> discardQuestion = std::nullopt);

  // errorMessage carries both failures and a refused invite's notice.
  JoinFamilyViewModel viewModel_;
};

}  // namespace pelmora
