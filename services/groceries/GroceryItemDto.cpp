#include "services/groceries/GroceryItemDto.h"

namespace pelmora {

GroceryItemDto GroceryItemDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("id"), json.required<std::string>("name"),
          json.optional<std::string>("quantity", ""), json.optional<bool>("checked", false)};
}

GroceryItem GroceryItemDto::toDomain() const { return GroceryItem(id, name, quantity, checked); }

void CreateBodyDto::toJson(JsonWriter& json) const { json.field("name", name).field("quantity", quantity); }

void UpdateBodyDto::toJson(JsonWriter& json) const {
  json.field("name", name).field("quantity", quantity).field("checked", checked);
}

}  // namespace pelmora
