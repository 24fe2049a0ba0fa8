/*
 * Declares the account page's presenter. It serves as the page's presentable for the interactor
 * and as the view's delegate, and it keeps the last rendered model.
 */
#pragma once

#include "features/household/settings/SettingsContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

class SettingsPresenter final : public Presenter<SettingsViewable, SettingsPresentableListener>,
                                public SettingsPresentable,
                                public SettingsViewDelegate {
 public:
  using Presenter::Presenter;

  void presentEmail(const std::optional<std::string>& email) override;
  void presentDeleting(bool deleting) override;
  void presentDeleteFailed(const std::string& message) override;

  // The page's appear and disappear callbacks are accepted and ignored.
  void didAppear() override {}
  void willDisappear() override {}
  void didTapBack() override;
  void didTapHousehold() override;
  void didCloseHousehold() override;
  void didTapPlaces() override;
  void didClosePlaces() override;
  void didTapSignOut() override;
  void didConfirmDeleteAccount() override;
  void didTapSimulateCrash() override;

  // Gives read access to the model as last rendered, without going through the view.
  const SettingsViewModel& viewModel() const { return viewModel_; }

 private:
  // Persists between calls, so each present call edits it in place instead of building a new one.
  SettingsViewModel viewModel_;
};

}  // namespace pelmora
