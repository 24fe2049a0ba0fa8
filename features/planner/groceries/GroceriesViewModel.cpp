#include "features/planner/groceries/GroceriesViewModel.h"

namespace pelmora {

GroceryRow GroceryRow::of(const GroceryItem& item) { return {item.id, item.name, item.quantity, item.checked}; }

}  // namespace pelmora
