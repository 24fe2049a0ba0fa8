/*
 * Declares the crash unit's view holder, which the core drives through CrashView and the desktop
 * embeds through makeNSView. It keeps its delegate weakly and its screen in an owned slot. It must
 * be owned by a shared_ptr, since screen() and makeNSView call shared_from_this.
 */
#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/crash/CrashContracts.h"

#include <memory>

namespace pelmora {

class CrashScreen;

// The view of the crash alert unit. Posts didAppear when its view is taken.
class CrashViewHolder final : public CrashView,
                              public NSViewRenderable,
                              public std::enable_shared_from_this<CrashViewHolder> {
 public:
  std::shared_ptr<CrashViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<CrashViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderCrash(const CrashViewModel& viewModel) override;

  QWidget* makeNSView() override;
  CrashScreen* screen();

 private:
  WeakListener<CrashViewDelegate> delegate_;
  OwnedView<CrashScreen> screen_;
};

}  // namespace pelmora
