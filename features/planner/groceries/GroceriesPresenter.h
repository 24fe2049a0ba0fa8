#pragma once

#include "features/planner/groceries/GroceriesContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps the current view model and renders every changed copy, also one equal to the last.
class GroceriesPresenter final : public Presenter<GroceriesViewable, GroceriesPresentableListener>,
                                 public GroceriesPresentable,
                                 public GroceriesViewDelegate {
 public:
  using Presenter::Presenter;

  const GroceriesViewModel& viewModel() const { return viewModel_; }

  void presentLoading() override;
  void hideLoading() override;
  void present(const std::vector<GroceryItem>& items) override;
  void presentRefreshing(bool visible) override;
  void presentError(const std::string& message) override;

  void didAppear() override {}
  void willDisappear() override {}
  void didTapAddItem() override;
  void didToggleItem(const std::string& id) override;
  void didTapItem(const std::string& id) override;
  void didDeleteItem(const std::string& id) override;
  void didClearCompleted() override;
  void didClearAll() override;
  void didPullToRefresh() override;
  void didTapRetry() override;

 private:
  void render(GroceriesViewModel next);

  GroceriesViewModel viewModel_;
};

}  // namespace pelmora
