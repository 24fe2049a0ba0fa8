/*
 * Opens and closes the add and edit forms as children, allowing at most one of each at a time.
 */
#include "features/planner/groceries/GroceriesRouter.h"

namespace pelmora {

GroceriesRouter::GroceriesRouter(std::shared_ptr<GroceriesInteractable> interactor,
                                 std::shared_ptr<GroceriesViewControllable> view,
                                 std::shared_ptr<AddGroceryItemBuildable> addBuilder,
                                 std::shared_ptr<EditGroceryItemBuildable> editBuilder)
    : ViewableRouter(std::move(interactor), std::move(view)),
      addBuilder_(std::move(addBuilder)),
      editBuilder_(std::move(editBuilder)) {}

void GroceriesRouter::routeToAddItem() {
  if (addItem_) return;
  // The interactor is the form's listener, so the form's finish reaches didFinishAddItem.
  addItem_ = addBuilder_->build(interactor());
  // The form's view is shown before the form is attached. Closing reverses this: the form is
  // detached first and its view hidden after.
  viewController()->showAddItem(addItem_->addGroceryItemViewControllable());
  attachChild(addItem_);
}

void GroceriesRouter::routeAwayFromAddItem() {
  if (!addItem_) return;
  // Kept until the end of this call: the form may be finishing from inside its own task.
  auto child = addItem_;
  detachChild(child);
  viewController()->hideAddItem();
  addItem_.reset();
}

void GroceriesRouter::routeToEditItem(const GroceryItem& item) {
  if (editItem_) return;
  // The form starts from the fields of the item passed, version included.
  editItem_ = editBuilder_->build(interactor(), item.id, item.name, item.quantity, item.checked, item.version);
  viewController()->showEditItem(editItem_->editGroceryItemViewControllable());
  attachChild(editItem_);
}

void GroceriesRouter::routeAwayFromEditItem() {
  if (!editItem_) return;
  // Same hold as for the add form: the local copy outlives the reset below.
  auto child = editItem_;
  detachChild(child);
  viewController()->hideEditItem();
  editItem_.reset();
}

}  // namespace pelmora
