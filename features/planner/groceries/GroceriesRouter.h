#pragma once

#include "features/planner/groceries/GroceriesContracts.h"
#include "ribs/Router.h"

#include <memory>

namespace pelmora {

// Holds each form at most once; a route to a form already open changes nothing. A route away detaches
// the form and hides its view before it forgets the form (ChildRoute forgets first): the form is held
// until its view is gone, so a route to it while it closes finds it still open and does nothing.
class GroceriesRouter final : public ViewableRouter<GroceriesInteractable, GroceriesViewControllable>,
                              public GroceriesRouting {
 public:
  GroceriesRouter(std::shared_ptr<GroceriesInteractable> interactor, std::shared_ptr<GroceriesViewControllable> view,
                  std::shared_ptr<AddGroceryItemBuildable> addBuilder,
                  std::shared_ptr<EditGroceryItemBuildable> editBuilder);

  void routeToAddItem() override;
  void routeAwayFromAddItem() override;
  void routeToEditItem(const GroceryItem& item) override;
  void routeAwayFromEditItem() override;
  std::shared_ptr<GroceriesViewControllable> groceriesViewControllable() const override { return viewController(); }

 private:
  std::shared_ptr<AddGroceryItemBuildable> addBuilder_;
  std::shared_ptr<EditGroceryItemBuildable> editBuilder_;
  std::shared_ptr<AddGroceryItemRouting> addItem_;
  std::shared_ptr<EditGroceryItemRouting> editItem_;
};

}  // namespace pelmora
