/*
 * Declares the sample detail interactor: it hears back from the presenter and holds its router
 * only weakly.
 */
#pragma once

#include "features/household/sampledetail/SampleDetailContracts.h"
#include "ribs/Interactor.h"

#include <memory>

namespace pelmora {

class SampleDetailInteractor final : public PresentableInteractor<SampleDetailPresentable, SampleDetailListener>,
                                     public SampleDetailInteractable,
                                     public SampleDetailPresentableListener {
 public:
  using PresentableInteractor::PresentableInteractor;

  std::shared_ptr<SampleDetailRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<SampleDetailRouting> router) override { router_ = std::move(router); }

  void back() override;

 protected:
  void didBecomeActive() override;

 private:
  // router() locks this pointer and yields null once the router is gone.
  std::weak_ptr<SampleDetailRouting> router_;
};

}  // namespace pelmora
