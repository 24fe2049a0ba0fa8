/*
 * Declares the household presenter, which sits between the view and the interactor. It implements
 * the presentable side that the interactor calls and the view delegate side that the view calls.
 * It keeps the last view model it rendered.
 */
#pragma once

#include "features/household/household/HouseholdContracts.h"
#include "ribs/Interactor.h"

#include <string>

namespace pelmora {

class HouseholdPresenter final : public Presenter<HouseholdViewable, HouseholdPresentableListener>,
                                 public HouseholdPresentable,
                                 public HouseholdViewDelegate {
 public:
  // Compared exactly against each member's role and against the household's own role for the user.
  static constexpr const char* kOwnerRole = "owner";

  using Presenter::Presenter;

  void presentLoading() override;
  void hideLoading() override;
  void present(const Family& family) override;
  void presentError(const std::string& message) override;

  // Appearing and disappearing need no work here; loading starts when the interactor is activated.
  void didAppear() override {}
  void willDisappear() override {}
  void didTapBack() override;
  void didTapInvite() override;
  void didTapJoin() override;
  void didRename(const std::string& name) override;
  void didRemoveMember(const std::string& userId) override;
  void didTapLeave() override;
  void didTapRetry() override;

  // The state last sent to the view.
  const HouseholdViewModel& viewModel() const { return viewModel_; }

 private:
  void render(HouseholdViewModel next);

  HouseholdViewModel viewModel_;
};

}  // namespace pelmora
