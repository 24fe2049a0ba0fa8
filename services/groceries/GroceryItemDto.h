#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/groceries/GroceryItem.h"

#include <string>

namespace pelmora {

// One list entry as the server sends it; a missing quantity reads as "", a missing checked as false.
struct GroceryItemDto {
  std::string id;
  std::string name;
  std::string quantity;
  bool checked = false;

  static GroceryItemDto fromJson(const JsonReader& json);
  GroceryItem toDomain() const;

  bool operator==(const GroceryItemDto&) const = default;
  std::string toString() const;
};

// The body of an add; "quantity" is written even when empty.
struct CreateBodyDto {
  std::string name;
  std::string quantity;

  void toJson(JsonWriter& json) const;

  bool operator==(const CreateBodyDto&) const = default;
  std::string toString() const;
};

// The body of an update: always the whole item, "checked": false included.
struct UpdateBodyDto {
  std::string name;
  std::string quantity;
  bool checked = false;

  void toJson(JsonWriter& json) const;

  bool operator==(const UpdateBodyDto&) const = default;
  std::string toString() const;
};

}  // namespace pelmora
