/*
 * Declares the presenter, which is both the interactor's presentable and the view's delegate and
 * owns the page's view model. The appear and disappear hooks do nothing; each other view event is
 * forwarded to the listener.
 */
#pragma once

#include "features/household/places/ManagePlacesContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

class ManagePlacesPresenter final : public Presenter<ManagePlacesViewable, ManagePlacesPresentableListener>,
                                    public ManagePlacesPresentable,
                                    public ManagePlacesViewDelegate {
 public:
  using Presenter::Presenter;

  void presentLoading() override;
  void present(const std::vector<Place>& places) override;
  void presentBeginAddPlace() override;
  void presentPlaceSaved() override;
  void presentPickerError(const std::optional<std::string>& message) override;
  void presentError(const std::optional<std::string>& message) override;
  void presentLoadFailure(const std::optional<std::string>& message) override;

  void didAppear() override {}
  void willDisappear() override {}
  void didTapBack() override;
  void didRequestAddPlace() override;
  void didCreatePlace(const PlaceDraft& place) override;
  void didUpdatePlace(const std::string& placeId, const PlaceDraft& place) override;
  void didDeletePlace(const std::string& placeId) override;
  void didTapTryAgain() override;

  // Returns the model as last rendered, so its state can be read without going through the view.
  const ManagePlacesViewModel& viewModel() const { return viewModel_; }

 private:
  void render();

  // The only copy of the page's state; each present call edits part of it, and render sends all of
  // it.
  ManagePlacesViewModel viewModel_;
};

}  // namespace pelmora
