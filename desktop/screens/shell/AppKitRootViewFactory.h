#pragma once

#include "features/household/root/RootContracts.h"

namespace pelmora {

// The root of the desktop's view factories, handed to the core by the host. Like every factory of
// the screens it keeps nothing: each call makes a new object.
class AppKitRootViewFactory : public RootViewFactory {
 public:
  std::shared_ptr<RootView> create() override;
  std::shared_ptr<LandingViewFactory> landingViewFactory() override;
  std::shared_ptr<MainViewFactory> mainViewFactory() override;
};

}  // namespace pelmora
