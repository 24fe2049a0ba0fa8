/*
 * Gives the groceries tab a placeholder: create makes a holder that keeps its delegate weakly,
 * accepts and ignores every render, add-item and edit-item call, and shows a PendingScreen
 * labelled "groceries". Both form factories give null.
 */
#include "desktop/screens/AppKitGroceriesViewFactory.h"

#include "desktop/screens/PendingScreen.h"

namespace pelmora {
namespace {

class PendingGroceriesViewHolder final : public GroceriesView, public NSViewRenderable {
 public:
  // Locks the weak delegate: null once its owner has released it.
  std::shared_ptr<GroceriesViewDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GroceriesViewDelegate> delegate) override { delegate_ = std::move(delegate); }
  void renderGroceries(const GroceriesViewModel& /*viewModel*/) override {}
  void showAddItem(std::shared_ptr<AddGroceryItemViewControllable> /*child*/) override {}
  void hideAddItem() override {}
  void showEditItem(std::shared_ptr<EditGroceryItemViewControllable> /*child*/) override {}
  void hideEditItem() override {}
  // The same member screen's widget on every call.
  QWidget* makeNSView() override { return screen_.view(); }

 private:
  std::weak_ptr<GroceriesViewDelegate> delegate_;
  PendingScreen screen_{"groceries"};
};

}  // namespace

std::shared_ptr<GroceriesView> AppKitGroceriesViewFactory::create() {
  return std::make_shared<PendingGroceriesViewHolder>();
}

// Null for both forms, since the empty tab never opens one.
std::shared_ptr<AddGroceryItemViewFactory> AppKitGroceriesViewFactory::addGroceryItemViewFactory() { return nullptr; }

std::shared_ptr<EditGroceryItemViewFactory> AppKitGroceriesViewFactory::editGroceryItemViewFactory() {
  return nullptr;
}

}  // namespace pelmora
