/*
 * Declares the details page presenter, which stands between the page view and the details
 * interactor in both directions.
 */
#pragma once

#include "features/planner/details/DetailsContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps the page's view model and renders a changed copy at every step.
class DetailsPresenter final : public Presenter<DetailsViewable, DetailsPresentableListener>,
                               public DetailsPresentable,
                               public DetailsViewDelegate {
 public:
  using Presenter::Presenter;

  void presentItem(const Item& item) override;
  void presentSelectedTab(DetailTabKind kind) override;
  // The loading flag is set and cleared here, and each change renders at once.
  void presentLoading() override;
  void hideLoading(std::function<void()> callback) override;

  // The view's appear and disappear events need no work here.
  void didAppear() override {}
  void willDisappear() override {}
  void didNavigateBack() override;
  void didSelectTab(const std::string& key) override;

 private:
  void render();

  DetailsViewModel model_;
};

}  // namespace pelmora
