/*
 * Declares the tab presenter, which renders each present call straight to its view and keeps no
 * state of its own.
 */
#pragma once

#include "features/planner/details/tab/DetailTabContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

class DetailTabPresenter final : public Presenter<DetailTabViewable, DetailTabPresentableListener>,
                                 public DetailTabPresentable,
                                 public DetailTabViewDelegate {
 public:
  using Presenter::Presenter;

  void present(const Item& item, DetailTabKind kind) override;

  void didAppear() override {}
  void willDisappear() override {}
};

}  // namespace pelmora
