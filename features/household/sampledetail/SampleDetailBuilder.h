/*
 * Declares the sample detail component, which holds the view factory read from its dependency, and
 * the builder that turns a listener into a ready router.
 */
#pragma once

#include "features/household/sampledetail/SampleDetailContracts.h"

#include <memory>

namespace pelmora {

class SampleDetailComponent : public Component<SampleDetailDependency> {
 public:
  explicit SampleDetailComponent(std::shared_ptr<SampleDetailDependency> dependency);
  const std::shared_ptr<SampleDetailViewFactory>& viewFactory() const { return viewFactory_; }

 private:
  // Read once, when the component is made.
  std::shared_ptr<SampleDetailViewFactory> viewFactory_;
};

class SampleDetailBuilder final : public Builder<SampleDetailDependency>, public SampleDetailBuildable {
 public:
  using Builder::Builder;
  std::shared_ptr<SampleDetailRouting> build(std::weak_ptr<SampleDetailListener> listener) override;
};

}  // namespace pelmora
