/*
 * Declares the side menu's builder and its component; the component only exposes the view factory
 * from the dependency.
 */
#pragma once

#include "features/household/sidemenu/SideMenuContracts.h"

namespace pelmora {

class SideMenuComponent final : public Component<SideMenuDependency> {
 public:
  using Component::Component;
  // Asks the dependency on every call; nothing is cached.
  std::shared_ptr<SideMenuViewFactory> viewFactory() const { return dependency()->sideMenuViewFactory(); }
};

class SideMenuBuilder final : public Builder<SideMenuDependency>, public SideMenuBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<SideMenuRouting> build(std::weak_ptr<SideMenuListener> listener) override;
};

}  // namespace pelmora
