/*
 * Declares the map presenter. It is the view's delegate and the interactor's presentable, and it
 * keeps the last model it rendered.
 */
#pragma once

#include "features/household/locationmap/LocationMapContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

class LocationMapPresenter final : public Presenter<LocationMapViewable, LocationMapPresentableListener>,
                                   public LocationMapPresentable,
                                   public LocationMapViewDelegate {
 public:
  using Presenter::Presenter;

  void presentHousehold(const Household& household) override;

  // Lifecycle callbacks need no work here.
  void didAppear() override {}
  void willDisappear() override {}

  // Before any household arrives, all three lists are empty.
  const LocationMapViewModel& viewModel() const { return viewModel_; }

 private:
  LocationMapViewModel viewModel_;
};

}  // namespace pelmora
