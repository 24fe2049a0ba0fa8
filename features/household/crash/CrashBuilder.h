/*
 * Declares the crash unit's component, which only hands out the dependency's view factory, and its
 * builder, which implements the buildable interface for the parent.
 */
#pragma once

#include "features/household/crash/CrashContracts.h"

namespace pelmora {

class CrashComponent final : public Component<CrashDependency> {
 public:
  using Component::Component;
  std::shared_ptr<CrashViewFactory> viewFactory() const { return dependency()->crashViewFactory(); }
};

class CrashBuilder final : public Builder<CrashDependency>, public CrashBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<CrashRouting> build(std::weak_ptr<CrashListener> listener) override;
};

}  // namespace pelmora
