/*
 * Router of the sample detail page, with no children of its own; it only hands out its view
 * controller as SampleDetailViewControllable.
 */
#pragma once

#include "features/household/sampledetail/SampleDetailContracts.h"
#include "ribs/Router.h"

namespace pelmora {

class SampleDetailRouter final : public ViewableRouter<SampleDetailInteractable, SampleDetailViewControllable>,
                                 public SampleDetailRouting {
 public:
  using ViewableRouter::ViewableRouter;
  std::shared_ptr<SampleDetailViewControllable> sampleDetailViewControllable() const override {
    return viewController();
  }
};

}  // namespace pelmora
