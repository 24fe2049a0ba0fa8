#pragma once

#include "features/planner/groceries/GroceriesContracts.h"

namespace pelmora {

// The groceries tab's factory. Its screen and forms are still to come: until then the tab shows an
// empty panel and the form factories give nothing (the empty tab never opens a form).
class AppKitGroceriesViewFactory : public GroceriesViewFactory {
 public:
  std::shared_ptr<GroceriesView> create() override;
  std::shared_ptr<AddGroceryItemViewFactory> addGroceryItemViewFactory() override;
  std::shared_ptr<EditGroceryItemViewFactory> editGroceryItemViewFactory() override;
};

}  // namespace pelmora
