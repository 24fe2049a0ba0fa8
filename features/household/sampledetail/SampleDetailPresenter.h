/*
 * Declares the presenter, which is also the view's delegate and keeps the last rendered view
 * model; appear and disappear events are ignored.
 */
#pragma once

#include "features/household/sampledetail/SampleDetailContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

class SampleDetailPresenter final : public Presenter<SampleDetailViewable, SampleDetailPresentableListener>,
                                    public SampleDetailPresentable,
                                    public SampleDetailViewDelegate {
 public:
  using Presenter::Presenter;

  void presentDetail() override;

  void didAppear() override {}
  void willDisappear() override {}
  void didTapBack() override;

  // The model last rendered; its body is empty before presentDetail runs.
  const SampleDetailViewModel& viewModel() const { return viewModel_; }

 private:
  SampleDetailViewModel viewModel_;
};

}  // namespace pelmora
