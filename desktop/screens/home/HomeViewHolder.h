#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/home/HomeContracts.h"

#include <functional>
#include <memory>

namespace pelmora {

class HomeScreen;

// The home tab's view: draws each view model into its screen and lays the account page over the
// window. The desktop has no detail or location-map page; those calls do nothing.
// openSystemSettings() runs `openLocationSettings`: on Linux the program's own question is the only
// place where location access is given or taken back, so "Open Settings" asks it again.
class HomeViewHolder final : public HomeView,
                             public NSViewRenderable,
                             public std::enable_shared_from_this<HomeViewHolder> {
 public:
  explicit HomeViewHolder(std::function<void()> openLocationSettings = {})
      : openLocationSettings_(std::move(openLocationSettings)) {}
  std::shared_ptr<HomeViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<HomeViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderHome(const HomeViewModel& viewModel) override;

  void showDetail(std::shared_ptr<SampleDetailViewControllable> /*child*/) override {}
  void hideDetail() override {}
  void showLocationMap(std::shared_ptr<LocationMapViewControllable> /*child*/) override {}
  void hideLocationMap() override {}
  void showSettings(std::shared_ptr<SettingsViewControllable> child) override;
  void hideSettings() override { modal_.dismiss(); }
  void openSystemSettings() override {
    if (openLocationSettings_) openLocationSettings_();
  }

  QWidget* makeNSView() override;
  HomeScreen* screen();

 private:
  WeakListener<HomeViewDelegate> delegate_;
  OwnedView<HomeScreen> screen_;
  ModalPresenter modal_;
  std::function<void()> openLocationSettings_;
};

}  // namespace pelmora
