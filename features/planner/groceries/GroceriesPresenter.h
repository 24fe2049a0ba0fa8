/*
 * Presenter supplies the view and the listener, TabListStates turns presented items into the view
 * model's rows through rowOf, and the delegate methods feed the listener. The set of ids being
 * sent is read only when rows are built.
 */
#pragma once

#include "features/planner/groceries/GroceriesContracts.h"
#include "features/planner/util/TabListStates.h"
#include "ribs/Interactor.h"

#include <set>
#include <string>
#include <utility>

namespace pelmora {

// Shows the items and their loading states (see TabListStates) and forwards the view's events.
class GroceriesPresenter final
    : public Presenter<GroceriesViewable, GroceriesPresentableListener>,
      public TabListStates<GroceriesPresentable, GroceryItem, GroceriesViewModel, &GroceriesViewModel::items>,
      public GroceriesViewDelegate {
 public:
  using Presenter::Presenter;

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

  void presentNotice(const std::optional<std::string>& message) override;
  // Renders nothing: the new marks show with the next list presented, which toggleItem sends right
  // after.
  void setSending(std::set<std::string> ids) override { sending_ = std::move(ids); }

 private:
  void render(const GroceriesViewModel& viewModel) override { view()->renderGroceries(viewModel); }
  // A row is sending exactly when its id is in the set.
  GroceryRow rowOf(const GroceryItem& item) const override { return GroceryRow::of(item, sending_.contains(item.id)); }

  std::set<std::string> sending_;
};

}  // namespace pelmora
