/*
 * Router for the add-grocery-item form. It has no children and only hands its view controller to
 * whoever shows the form.
 */
#pragma once

#include "features/planner/addgroceryitem/AddGroceryItemContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// A leaf: no routes of its own.
class AddGroceryItemRouter final : public ViewableRouter<AddGroceryItemInteractable, AddGroceryItemViewControllable>,
                                   public AddGroceryItemRouting {
 public:
  using ViewableRouter::ViewableRouter;

  std::shared_ptr<AddGroceryItemViewControllable> addGroceryItemViewControllable() const override {
    return viewController();
  }
};

}  // namespace pelmora
