#include "features/planner/groceries/GroceriesViewModel.h"

#include "services/api/RecordText.h"

namespace pelmora {

GroceryRow GroceryRow::of(const GroceryItem& item) { return {item.id, item.name, item.quantity, item.checked}; }

std::string GroceryRow::toString() const {
  return "GroceryRow(id=" + id + ", name=" + name + ", quantityLabel=" + quantityLabel +
         ", checked=" + record_text::numberText(checked) + ")";
}

std::string GroceriesViewModel::toString() const {
  return "GroceriesViewModel(items=" + record_text::listText(items) +
         ", isLoading=" + record_text::numberText(isLoading) +
         ", isRefreshing=" + record_text::numberText(isRefreshing) +
         ", errorMessage=" + record_text::orNull(errorMessage) + ", reradiLine=" + reradiLine + ")";
}

}  // namespace pelmora
