#pragma once

#include "desktop/screens/groceries/GroceriesScreen.h"
#include "desktop/screens/groceryforms/AddGroceryItemViewHolder.h"
#include "desktop/screens/groceryforms/EditGroceryItemViewHolder.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/TabPages.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/planner/groceries/GroceriesContracts.h"
#include "ribs/WeakListener.h"

#include <memory>

namespace pelmora {

// The groceries tab's view: draws each view model on its screen, sends the user's actions to the
// delegate and lays the item forms over the window as pages.
class GroceriesViewHolder final : public GroceriesView,
                                  public NSViewRenderable,
                                  public std::enable_shared_from_this<GroceriesViewHolder> {
 public:
  GroceriesViewHolder() = default;

  std::shared_ptr<GroceriesViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<GroceriesViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderGroceries(const GroceriesViewModel& viewModel) override { screen()->render(viewModel); }

  void showAddItem(std::shared_ptr<AddGroceryItemViewControllable> child) override {
    pages_.show<AddGroceryItemViewHolder>(child, QStringLiteral("New item"));
  }
  void hideAddItem() override { pages_.hide(); }
  void showEditItem(std::shared_ptr<EditGroceryItemViewControllable> child) override {
    pages_.show<EditGroceryItemViewHolder>(child, QStringLiteral("Edit item"));
  }
  void hideEditItem() override { pages_.hide(); }

  // Posts didAppear() to the delegate on the main queue.
  QWidget* makeNSView() override { return pages_.open(shared_from_this(), screen()); }

  GroceriesScreen* screen();
  ModalPresenter& modal() { return pages_.modal(); }

 private:
  WeakListener<GroceriesViewDelegate> delegate_;
  OwnedView<GroceriesScreen> screen_;
  TabPages pages_;
};

}  // namespace pelmora
