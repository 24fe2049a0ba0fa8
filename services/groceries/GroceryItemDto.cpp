#include "services/groceries/GroceryItemDto.h"

namespace pelmora {

namespace {

const char* flagText(bool value) { return value ? "true" : "false"; }

}  // namespace

GroceryItemDto GroceryItemDto::fromJson(const JsonReader& json) {
  return {json.required<std::string>("id"), json.required<std::string>("name"),
          json.optional<std::string>("quantity", ""), json.optional<bool>("checked", false)};
}

GroceryItem GroceryItemDto::toDomain() const { return GroceryItem(id, name, quantity, checked); }

std::string GroceryItemDto::toString() const {
  return "GroceryItemDto(id=" + id + ", name=" + name + ", quantity=" + quantity + ", checked=" + flagText(checked) +
         ")";
}

void CreateBodyDto::toJson(JsonWriter& json) const { json.field("name", name).field("quantity", quantity); }

std::string CreateBodyDto::toString() const { return "CreateBodyDto(name=" + name + ", quantity=" + quantity + ")"; }

void UpdateBodyDto::toJson(JsonWriter& json) const {
  json.field("name", name).field("quantity", quantity).field("checked", checked);
}

std::string UpdateBodyDto::toString() const {
  return "UpdateBodyDto(name=" + name + ", quantity=" + quantity + ", checked=" + flagText(checked) + ")";
}

}  // namespace pelmora
