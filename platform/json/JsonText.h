#pragma once

#include "platform/json/JsonCodec.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

#include <string>
#include <string_view>

namespace pelmora {

// Strict parse: no comments, no trailing commas, nothing after the value. Throws JsonError.
Json parseJson(std::string_view text);

// Compact text: no indentation, no spaces.
std::string dumpJson(const OrderedJson& json);

// A record, a list of records or a plain value from a response body. Throws JsonError.
template <class T>
T readJson(std::string_view text) {
  Json json = parseJson(text);
  try {
    return JsonCodec<T>::read(json);
  } catch (const nlohmann::json::exception&) {
    throw JsonError();
  }
}

// A request body.
template <class T>
std::string writeJson(const T& value) {
  return dumpJson(JsonCodec<T>::write(value));
}

}  // namespace pelmora
