#pragma once

#include "features/household/root/RootContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Nothing in the program asks the root to show loading; the operations exist for a host.
class RootPresenter final : public Presenter<RootViewable, RootPresentableListener>,
                            public RootPresentable,
                            public RootViewDelegate {
 public:
  using Presenter::Presenter;

  void presentLoading() override {
    current_ = RootViewModel(true);
    view()->renderRoot(current_);
  }
  void hideLoading(std::function<void()> callback = {}) override {
    current_ = RootViewModel(false);
    view()->renderRoot(current_);
    if (callback) callback();
  }

  void didAppear() override {}
  void willDisappear() override {}

 private:
  RootViewModel current_;
};

}  // namespace pelmora
