#pragma once

#include "features/household/main/MainContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// The shell's view holds the slots it is given, and the one line that says the household changed.
class MainPresenter final : public Presenter<MainViewable, MainPresentableListener>,
                            public MainPresentable,
                            public MainViewDelegate {
 public:
  using Presenter::Presenter;

  void presentLoading() override {}
  void hideLoading(std::function<void()> callback = {}) override {
    if (callback) callback();
  }

  void presentHouseholdNotice(const std::string& text) override { view()->showHouseholdNotice(text); }

  void didAppear() override {}
  void willDisappear() override {}
  void didTripleShake() override { forward(&MainPresentableListener::tripleShake); }
  void didChooseTab(std::size_t position) override { forward(&MainPresentableListener::chooseTab, position); }
};

}  // namespace pelmora
