#pragma once

#include "services/values/Record.h"

#include <cstdint>
#include <string>
#include <utility>

namespace pelmora {

// One entry of the shared grocery list. `quantity` is free text ("" when none was given), never a
// number. `version` is the state the service gave this copy (0: it gave none); a change or delete
// made from the copy names it, so the service refuses it once someone else changed the item.
struct GroceryItem {
  GroceryItem() = default;
  GroceryItem(std::string id, std::string name, std::string quantity, bool checked, std::int64_t version = 0)
      : id(std::move(id)), name(std::move(name)), quantity(std::move(quantity)), checked(checked), version(version) {}

  std::string id;
  std::string name;
  std::string quantity;
  bool checked = false;
  std::int64_t version = 0;

  PELMORA_RECORD(GroceryItem, id, name, quantity, checked, version)
};

}  // namespace pelmora
