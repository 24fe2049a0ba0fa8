/*
 * Gives the grocery item edit form a router with no children, exposing its view controller for a
 * parent.
 */
#pragma once

#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// A leaf: no routes of its own.
class EditGroceryItemRouter final : public ViewableRouter<EditGroceryItemInteractable, EditGroceryItemViewControllable>,
                                    public EditGroceryItemRouting {
 public:
  using ViewableRouter::ViewableRouter;

  std::shared_ptr<EditGroceryItemViewControllable> editGroceryItemViewControllable() const override {
    return viewController();
  }
};

}  // namespace pelmora
