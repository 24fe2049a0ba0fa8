/*
 * Formats a grocery item as readable text that leaves out its version.
 */
#include "services/groceries/GroceryItem.h"

namespace pelmora {

std::string GroceryItem::toString() const {
  return "GroceryItem(id=" + id + ", name=" + name + ", quantity=" + quantity +
         ", checked=" + (checked ? "true" : "false") + ")";
}

}  // namespace pelmora
