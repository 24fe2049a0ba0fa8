#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/groceries/GroceryItem.h"
#include "services/values/Record.h"

#include <cstdint>
#include <string>

namespace pelmora {

// One list entry as the server sends it; a missing quantity reads as "", a missing checked as false,
// a missing version as 0 (no state named).
struct GroceryItemDto {
  std::string id;
  std::string name;
  std::string quantity;
  bool checked = false;
  std::int64_t version = 0;

  static GroceryItemDto fromJson(const JsonReader& json);
  GroceryItem toDomain() const;

  PELMORA_RECORD(GroceryItemDto, id, name, quantity, checked, version)
};

// The body of an add; "quantity" is written even when empty.
struct CreateBodyDto {
  std::string name;
  std::string quantity;

  void toJson(JsonWriter& json) const;

  PELMORA_RECORD(CreateBodyDto, name, quantity)
};

// The body of an update: always the whole item, "checked": false included, and the state it was
// made from as "version" (left out when it is 0: none known).
struct UpdateBodyDto {
  std::string name;
  std::string quantity;
  bool checked = false;
  std::int64_t version = 0;

  void toJson(JsonWriter& json) const;

  PELMORA_RECORD(UpdateBodyDto, name, quantity, checked, version)
};

}  // namespace pelmora
