#pragma once

#include "features/household/join/JoinFamilyContracts.h"
#include "ribs/Interactor.h"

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

  void didAppear() override {}
  void willDisappear() override {}
  void didSubmitCode(const std::string& code) override;
  void didTapCancel() override;

  const JoinFamilyViewModel& viewModel() const { return viewModel_; }

 private:
  void render(bool isLoading, std::optional<std::string> errorMessage);

  JoinFamilyViewModel viewModel_;
};

}  // namespace pelmora
