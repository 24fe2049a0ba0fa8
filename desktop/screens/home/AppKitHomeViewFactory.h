#pragma once

#include "features/household/home/HomeContracts.h"

#include <functional>

namespace pelmora {

// The home tab's factory: a new holder per create(). The desktop has no sample-detail and no
// location-map screen; nothing routes there.
class AppKitHomeViewFactory : public HomeViewFactory {
 public:
  // Each holder's "Open Settings" runs `openLocationSettings` (see AppKitRootViewFactory).
  explicit AppKitHomeViewFactory(std::function<void()> openLocationSettings = {})
      : openLocationSettings_(std::move(openLocationSettings)) {}
  std::shared_ptr<HomeView> create() override;
  // Both stop the program: reaching them is a programming error.
  std::shared_ptr<SampleDetailViewFactory> sampleDetailViewFactory() override;
  std::shared_ptr<LocationMapViewFactory> locationMapViewFactory() override;
  std::shared_ptr<SettingsViewFactory> settingsViewFactory() override;

 private:
  std::function<void()> openLocationSettings_;
};

}  // namespace pelmora
