/*
 * Adapts the side-menu unit's view contract to a Qt widget: it keeps its delegate as a weak
 * pointer and serves the one SideMenuScreen it makes on first need to both makeNSView and
 * renderMenu.
 */
#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/sidemenu/SideMenuContracts.h"

#include <memory>

namespace pelmora {

class SideMenuScreen;

// The view of the side-menu unit.
class SideMenuViewHolder final : public SideMenuView,
                                 public NSViewRenderable,
                                 public std::enable_shared_from_this<SideMenuViewHolder> {
 public:
  std::shared_ptr<SideMenuViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<SideMenuViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderMenu(const SideMenuViewModel& viewModel) override;

  QWidget* makeNSView() override;
  SideMenuScreen* screen();

 private:
  // Set from a weak pointer, so the holder never keeps its delegate alive.
  WeakListener<SideMenuViewDelegate> delegate_;
  OwnedView<SideMenuScreen> screen_;
};

}  // namespace pelmora
