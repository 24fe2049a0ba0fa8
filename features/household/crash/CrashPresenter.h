/*
 * Sits between the crash view and the interactor. It draws each view model straight onto the view,
 * relays the four taps onward, and ignores the appear and disappear events.
 */
#pragma once

#include "features/household/crash/CrashContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Holds no view model of its own.
class CrashPresenter final : public Presenter<CrashViewable, CrashPresentableListener>,
                             public CrashPresentable,
                             public CrashViewDelegate {
 public:
  using Presenter::Presenter;

  void presentCrash(const CrashViewModel& viewModel) override { view()->renderCrash(viewModel); }

  void didAppear() override {}
  void willDisappear() override {}
  void didTapImOk() override;
  void didTapCrashButOk() override;
  void didTapNeedHelp() override;
  void didTapImSafe() override;
};

}  // namespace pelmora
