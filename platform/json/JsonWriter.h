#pragma once

#include "platform/json/JsonCodec.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pelmora {

// Writes the fields of one JSON object for a record's `toJson`, in the order they are written.
//
//   void toJson(JsonWriter& json) const {
//     json.field("name", name)                              // always written
//         .fieldOmitDefault("address", address, std::nullopt)  // left out while nothing
//         .fieldOmitDefault("radiusMeters", radiusMeters, 150);  // left out while 150
//   }
class JsonWriter final {
 public:
  JsonWriter();

  template <class T>
  JsonWriter& field(std::string_view key, const T& value) {
    object_[std::string(key)] = JsonCodec<T>::write(value);
    return *this;
  }

  // A field without a default that may be absent is written as null while absent.
  template <class T>
  JsonWriter& field(std::string_view key, const std::optional<T>& value) {
    if (!value) {
      object_[std::string(key)] = nullptr;
      return *this;
    }
    return field(key, *value);
  }

  // Leaves the field out while it equals its declared default (std::nullopt for "nothing").
  template <class T, class D>
  JsonWriter& fieldOmitDefault(std::string_view key, const T& value, const D& fallback) {
    if (value == fallback) return *this;
    return field(key, value);
  }

  const OrderedJson& json() const { return object_; }
  OrderedJson take() { return std::move(object_); }

 private:
  OrderedJson object_;
};

}  // namespace pelmora
