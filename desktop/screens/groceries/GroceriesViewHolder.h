#pragma once

#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/groceries/GroceriesScreen.h"
#include "features/planner/groceries/GroceriesContracts.h"

#include <memory>

namespace pelmora {

// The groceries tab's view: draws each view model on its screen, sends the user's actions to the
// delegate and lays the item forms over the window as pages.
class GroceriesViewHolder final : public GroceriesView,
                                  public NSViewRenderable,
                                  public std::enable_shared_from_this<GroceriesViewHolder> {
 public:
  GroceriesViewHolder() = default;

  std::shared_ptr<GroceriesViewDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GroceriesViewDelegate> delegate) override { delegate_ = std::move(delegate); }
  void renderGroceries(const GroceriesViewModel& viewModel) override;

  void showAddItem(std::shared_ptr<AddGroceryItemViewControllable> child) override;
  void hideAddItem() override;
  void showEditItem(std::shared_ptr<EditGroceryItemViewControllable> child) override;
  void hideEditItem() override;

  // Posts didAppear() to the delegate on the main queue.
  QWidget* makeNSView() override;

  GroceriesScreen* screen();
  ModalPresenter& modal() { return modal_; }

 private:
  std::weak_ptr<GroceriesViewDelegate> delegate_;
  OwnedView<GroceriesScreen> screen_;
  ModalPresenter modal_;
};

}  // namespace pelmora
