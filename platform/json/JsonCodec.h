#pragma once

#include "platform/json/JsonError.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace pelmora {

// Parsed documents are looked up by key; written documents keep their keys in declaration order.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

class JsonReader;
class JsonWriter;

// How one C++ type travels as a JSON value. Only the types below have a codec, so a field of an
// unsupported type (unsigned, float, long long, ...) fails to compile instead of converting silently.
template <class T>
struct JsonCodec;

// A transfer record declares `static T fromJson(const JsonReader&)` to be readable and
// `void toJson(JsonWriter&) const` to be writable.
template <class T>
concept JsonReadableRecord = requires(const JsonReader& reader) {
  { T::fromJson(reader) } -> std::same_as<T>;
};
template <class T>
concept JsonWritableRecord = requires(const T& value, JsonWriter& writer) {
  value.toJson(writer);
};

template <>
struct JsonCodec<bool> {
  static bool read(const Json& json) {
    if (!json.is_boolean()) throw JsonError();
    return json.get<bool>();
  }
  static OrderedJson write(bool value) { return value; }
};

template <>
struct JsonCodec<std::string> {
  static std::string read(const Json& json) {
    if (!json.is_string()) throw JsonError();
    return json.get_ref<const std::string&>();
  }
  static OrderedJson write(const std::string& value) { return value; }
};

template <>
struct JsonCodec<double> {
  // Integers are numbers too: a latitude of 51 arrives without a fraction.
  static double read(const Json& json) {
    if (!json.is_number()) throw JsonError();
    return json.get<double>();
  }
  static OrderedJson write(double value) { return value; }
};

namespace detail {
// Only JSON integers convert, and only when the value fits: 1.0, 2^31 for an int32 or a
// 20-digit number never truncate silently.
template <std::signed_integral I>
I readInteger(const Json& json) {
  if (json.is_number_unsigned()) {
    auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) throw JsonError();
    return static_cast<I>(value);
  }
  if (!json.is_number_integer()) throw JsonError();
  auto value = json.get<std::int64_t>();
  if (value < std::numeric_limits<I>::min() || value > std::numeric_limits<I>::max()) throw JsonError();
  return static_cast<I>(value);
}

// Makes the record codecs' use of the reader and writer dependent, so they may be complete later.
template <class, class U>
struct Later {
  using Type = U;
};
}  // namespace detail

template <>
struct JsonCodec<std::int32_t> {
  static std::int32_t read(const Json& json) { return detail::readInteger<std::int32_t>(json); }
  static OrderedJson write(std::int32_t value) { return value; }
};

template <>
struct JsonCodec<std::int64_t> {
  static std::int64_t read(const Json& json) { return detail::readInteger<std::int64_t>(json); }
  static OrderedJson write(std::int64_t value) { return value; }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static std::vector<T> read(const Json& json) {
    if (!json.is_array()) throw JsonError();
    std::vector<T> values;
    values.reserve(json.size());
    for (const Json& element : json) values.push_back(JsonCodec<T>::read(element));
    return values;
  }
  static OrderedJson write(const std::vector<T>& values) {
    OrderedJson array = OrderedJson::array();
    for (const T& value : values) array.push_back(JsonCodec<T>::write(value));
    return array;
  }
};

template <class T>
requires JsonReadableRecord<T> || JsonWritableRecord<T>
struct JsonCodec<T> {
  static T read(const Json& json) { return T::fromJson(typename detail::Later<T, JsonReader>::Type(json)); }
  static OrderedJson write(const T& value) {
    typename detail::Later<T, JsonWriter>::Type writer;
    value.toJson(writer);
    return writer.take();
  }
};

}  // namespace pelmora
