/*
 * Declares the side menu's presenter. It serves as the interactor's presentable and as the view's
 * delegate.
 */
#pragma once

#include "features/household/sidemenu/SideMenuContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps no copy of what it rendered.
class SideMenuPresenter final : public Presenter<SideMenuViewable, SideMenuPresentableListener>,
                                public SideMenuPresentable,
                                public SideMenuViewDelegate {
 public:
  using Presenter::Presenter;

  void presentMenu(const std::vector<MenuItem>& items, const std::optional<std::string>& selectedId) override;

  // The view's appear and disappear callbacks are accepted and ignored.
  void didAppear() override {}
  void willDisappear() override {}
  // The id goes unchanged to the interactor's select.
  void didSelect(const std::string& itemId) override;
};

}  // namespace pelmora
