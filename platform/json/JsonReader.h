#pragma once

#include "platform/json/JsonCodec.h"
#include "platform/json/JsonError.h"

#include <optional>
#include <string_view>
#include <type_traits>

namespace pelmora {

// Reads the fields of one JSON object for a record's `fromJson`. Keys the record does not ask for
// are ignored; every other deviation throws JsonError.
//
//   static TokenPairDto fromJson(const JsonReader& json) {
//     return {json.required<std::string>("accessToken"), json.required<std::string>("refreshToken")};
//   }
class JsonReader final {
 public:
  // The reader refers to `object`, which must outlive it; anything but an object throws.
  explicit JsonReader(const Json& object);

  // Present and not null.
  template <class T>
  T required(std::string_view key) const {
    const Json* value = find(key);
    if (!value || value->is_null()) throw JsonError();
    return JsonCodec<T>::read(*value);
  }

  // `fallback` when absent; null is still an error, as for a field without "or null".
  template <class T>
  T optional(std::string_view key, std::type_identity_t<T> fallback) const {
    const Json* value = find(key);
    if (!value) return fallback;
    if (value->is_null()) throw JsonError();
    return JsonCodec<T>::read(*value);
  }

  // Nothing when absent or null.
  template <class T>
  std::optional<T> nullable(std::string_view key) const {
    const Json* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    return JsonCodec<T>::read(*value);
  }

 private:
  const Json* find(std::string_view key) const;

  const Json& object_;
};

}  // namespace pelmora
