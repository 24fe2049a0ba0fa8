#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/main/MainContracts.h"

#include <memory>

namespace pelmora {

class MainScreen;

// The view of the main unit: places the side menu, the open tab and the crash alert. Draws nothing
// from the core.
class MainViewHolder final : public MainView, public NSViewRenderable {
 public:
  MainViewHolder();

  std::shared_ptr<MainViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<MainViewDelegate> delegate) override;
  void renderMain(const MainViewModel& viewModel) override;
  void showHouseholdNotice(const std::string& text) override;
  void showTabBar(std::shared_ptr<SideMenuViewControllable> child) override;
  void showContent(std::shared_ptr<ViewControllable> child) override;
  void clearContent() override;
  void showCrashOverlay(std::shared_ptr<CrashViewControllable> child) override;
  void hideCrashOverlay() override;

  QWidget* makeNSView() override;
  MainScreen* screen();

 private:
  WeakListener<MainViewDelegate> delegate_;
  OwnedView<MainScreen> screen_;
};

}  // namespace pelmora
