/*
 * Makes the groceries tab's view and its form factories, building a new object on every call so no
 * holder or factory is shared between callers. The tab factory hands out the add and edit
 * factories, whose create() each return a fresh form holder.
 */
#include "desktop/screens/groceries/AppKitGroceriesViewFactory.h"

#include "desktop/screens/groceries/GroceriesViewHolder.h"
#include "desktop/screens/groceryforms/AddGroceryItemViewHolder.h"
#include "desktop/screens/groceryforms/EditGroceryItemViewHolder.h"

namespace pelmora {

std::shared_ptr<GroceriesView> AppKitGroceriesViewFactory::create() { return std::make_shared<GroceriesViewHolder>(); }

std::shared_ptr<AddGroceryItemViewFactory> AppKitGroceriesViewFactory::addGroceryItemViewFactory() {
  return std::make_shared<AppKitAddGroceryItemViewFactory>();
}

std::shared_ptr<EditGroceryItemViewFactory> AppKitGroceriesViewFactory::editGroceryItemViewFactory() {
  return std::make_shared<AppKitEditGroceryItemViewFactory>();
}

// Each form page gets a holder of its own.
std::shared_ptr<AddGroceryItemView> AppKitAddGroceryItemViewFactory::create() {
  return std::make_shared<AddGroceryItemViewHolder>();
}

std::shared_ptr<EditGroceryItemView> AppKitEditGroceryItemViewFactory::create() {
  return std::make_shared<EditGroceryItemViewHolder>();
}

}  // namespace pelmora
