/*
 * Copies a grocery item into a row, adding whether its check is still unanswered.
 */
#include "features/planner/groceries/GroceriesViewModel.h"

namespace pelmora {

GroceryRow GroceryRow::of(const GroceryItem& item, bool sending) {
  return {item.id, item.name, item.quantity, item.checked, sending};
}

}  // namespace pelmora
