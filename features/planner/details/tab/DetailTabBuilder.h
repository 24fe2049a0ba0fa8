/*
 * Declares the component and builder for one details tab; the component caches the tab view
 * factory its dependency provides.
 */
#pragma once

#include "features/planner/details/tab/DetailTabContracts.h"

namespace pelmora {

class DetailTabComponent final : public Component<DetailTabDependency> {
 public:
  explicit DetailTabComponent(std::shared_ptr<DetailTabDependency> dependency);
  const std::shared_ptr<DetailTabViewFactory>& detailTabViewFactory() const { return viewFactory_; }

 private:
  std::shared_ptr<DetailTabViewFactory> viewFactory_;
};

class DetailTabBuilder final : public Builder<DetailTabDependency>, public DetailTabBuildable {
 public:
  using Builder::Builder;
  // Takes no listener, since a tab reports nothing to its parent.
  std::shared_ptr<DetailTabRouting> build(const Item& item, DetailTabKind kind) override;
};

}  // namespace pelmora
