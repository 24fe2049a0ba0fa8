#pragma once

#include "services/values/Record.h"

#include <string>
#include <utility>

namespace pelmora {

// One entry of the shared grocery list. `quantity` is free text ("" when none was given), never a
// number.
struct GroceryItem {
  GroceryItem() = default;
  GroceryItem(std::string id, std::string name, std::string quantity, bool checked)
      : id(std::move(id)), name(std::move(name)), quantity(std::move(quantity)), checked(checked) {}

  std::string id;
  std::string name;
  std::string quantity;
  bool checked = false;

  PELMORA_RECORD(GroceryItem, id, name, quantity, checked)
};

}  // namespace pelmora
