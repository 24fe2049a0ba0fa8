#pragma once

#include "features/household/root/RootContracts.h"

#include <functional>

namespace pelmora {

// The root of the desktop's view factories, handed to the core by the host. Like every factory of
// the screens it keeps nothing but what it passes down: each call makes a new object.
// `openLocationSettings` is the desktop's place where location access is changed, which the home
// tab's "Open Settings" opens; the host supplies it.
class AppKitRootViewFactory : public RootViewFactory {
 public:
  explicit AppKitRootViewFactory(std::function<void()> openLocationSettings = {})
      : openLocationSettings_(std::move(openLocationSettings)) {}
  std::shared_ptr<RootView> create() override;
  std::shared_ptr<LandingViewFactory> landingViewFactory() override;
  std::shared_ptr<MainViewFactory> mainViewFactory() override;
  std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() override;

 private:
  std::function<void()> openLocationSettings_;
};

}  // namespace pelmora
