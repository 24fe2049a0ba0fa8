#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "features/household/root/RootContracts.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace pelmora {

class FlippedView;

// The one view that fills the main window: shows the landing flow or the signed-in shell, one at
// a time. Lives for the whole run.
class RootViewHolder final : public RootView, public NSViewRenderable {
 public:
  RootViewHolder();
  ~RootViewHolder() override;

  std::shared_ptr<RootViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<RootViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderRoot(const RootViewModel& viewModel) override;
  void showLanding(std::shared_ptr<LandingViewControllable> child) override;
  void removeLanding() override;
  void showMain(std::shared_ptr<MainViewControllable> child) override;
  void removeMain() override;

  QWidget* makeNSView() override;

  QWidget* current() const { return current_.data(); }

 private:
  void mount(const std::shared_ptr<ViewControllable>& child);
  void removeCurrent();

  WeakListener<RootViewDelegate> delegate_;
  QPointer<FlippedView> container_;
  QPointer<QWidget> current_;
};

}  // namespace pelmora
