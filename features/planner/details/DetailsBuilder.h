#pragma once

#include "features/planner/details/DetailsContracts.h"
#include "features/planner/details/DetailsInteractor.h"

#include <memory>

namespace pelmora {

// Holds the page's view factory; its tabs take theirs from it on first use.
class DetailsComponent final : public Component<DetailsDependency>,
                               public DetailTabDependency,
                               public std::enable_shared_from_this<DetailsComponent> {
 public:
  explicit DetailsComponent(std::shared_ptr<DetailsDependency> dependency);

  const std::shared_ptr<DetailsViewFactory>& detailsViewFactory() const { return viewFactory_; }
  std::shared_ptr<DetailTabViewFactory> detailTabViewFactory() const override;
  std::shared_ptr<DetailTabBuildable> detailTabBuilder();

 private:
  std::shared_ptr<DetailsViewFactory> viewFactory_;
  mutable std::shared_ptr<DetailTabViewFactory> tabViewFactory_;
};

class DetailsBuilder final : public Builder<DetailsDependency>, public DetailsBuildable {
 public:
  // The insights lines go to `output`, the standard output unless told otherwise.
  explicit DetailsBuilder(std::shared_ptr<DetailsDependency> dependency, InsightsOutput output = standardOutputLines())
      : Builder(std::move(dependency)), output_(std::move(output)) {}

  std::shared_ptr<DetailsRouting> build(std::weak_ptr<DetailsListener> listener, const Item& item) override;

 private:
  InsightsOutput output_;
};

}  // namespace pelmora
