#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "features/household/root/RootContracts.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace pelmora {

class FlippedView;

// The one view that fills the main window: shows the landing flow or the signed-in shell, one at
// a time. Lives for the whole run.
//
// A signed-in shell replaced by a fresh one means the household changed (joined by a code, or
// left here, or changed under the screens elsewhere): the page the user acted on is gone with the
// old shell, so a screen reader is told what happened (by the new shell's own line when it shows
// one), and the keyboard lands on the new shell's selected tab.
//
// A new account whose invite code the service refused gets the join page over the whole window,
// the keyboard in its code field and the refusal on its error line: "Join" tries another code,
// "Not now" (Escape) goes on to the shell. Either way the keyboard then lands on the shell's
// selected tab.
class RootViewHolder final : public RootView, public NSViewRenderable {
 public:
  static constexpr const char* kHouseholdChanged = "Your household has changed. You are on Home.";

  RootViewHolder();
  ~RootViewHolder() override;

  std::shared_ptr<RootViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<RootViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderRoot(const RootViewModel& viewModel) override;
  void showLanding(std::shared_ptr<LandingViewControllable> child) override;
  void removeLanding() override;
  void showMain(std::shared_ptr<MainViewControllable> child) override;
  void removeMain() override;
  void showJoin(std::shared_ptr<JoinFamilyViewControllable> child) override;
  void removeJoin() override;

  QWidget* makeNSView() override;

  QWidget* current() const { return current_.data(); }

 private:
  void mount(const std::shared_ptr<ViewControllable>& child);
  void removeCurrent();
  void tellHouseholdChanged();
  void focusShellEntry(const QString& spoken);

  WeakListener<RootViewDelegate> delegate_;
  QPointer<FlippedView> container_;
  QPointer<QWidget> current_;
  // The shell was taken away and nothing has taken its place yet.
  bool mainRemoved_ = false;
  ModalPresenter joinPage_;
  // The join page closed and the shell is still to come.
  bool joinRemoved_ = false;
};

}  // namespace pelmora
