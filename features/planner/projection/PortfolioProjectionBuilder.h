/*
 * The component keeps the view factory it read at construction, and the builder uses it to make
 * the page.
 */
#pragma once

#include "features/planner/projection/PortfolioProjectionContracts.h"
#include "ribs/Builder.h"

namespace pelmora {

class PortfolioProjectionComponent final : public Component<PortfolioProjectionDependency> {
 public:
  explicit PortfolioProjectionComponent(std::shared_ptr<PortfolioProjectionDependency> dependency);
  // Returns the factory read once in the constructor, not a fresh call to the dependency.
  const std::shared_ptr<PortfolioProjectionViewFactory>& portfolioProjectionViewFactory() const { return viewFactory_; }

 private:
  std::shared_ptr<PortfolioProjectionViewFactory> viewFactory_;
};

class PortfolioProjectionBuilder final : public Builder<PortfolioProjectionDependency>,
                                         public PortfolioProjectionBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<PortfolioProjectionRouting> build(std::weak_ptr<PortfolioProjectionListener> listener) override;
};

}  // namespace pelmora
