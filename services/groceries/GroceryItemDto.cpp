/*
 * Converts between grocery JSON and the domain item. Reading fills defaults for absent optional
 * fields, and writing produces the add and update bodies.
 */
#include "services/groceries/GroceryItemDto.h"

namespace pelmora {

GroceryItemDto GroceryItemDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("id"), json.required<std::string>("name"),
          json.optional<std::string>("quantity", ""), json.optional<bool>("checked", false),
          json.optional<std::int64_t>("version", 0)};
}

// The version is carried into the domain item, so a later change made from it can name that state.
GroceryItem GroceryItemDto::toDomain() const { return GroceryItem(id, name, quantity, checked, version); }

void CreateBodyDto::toJson(JsonWriter& json) const { json.field("name", name).field("quantity", quantity); }

void UpdateBodyDto::toJson(JsonWriter& json) const {
  json.field("name", name)
      .field("quantity", quantity)
      .field("checked", checked)
      .fieldOmitDefault("version", version, 0);
}

}  // namespace pelmora
