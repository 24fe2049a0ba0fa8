#pragma once

#include "platform/json/JsonCodec.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// Deeper nesting than this fails the parse: no answer of the service nests more than a few levels.
inline constexpr std::size_t kMaxJsonDepth = 64;
// A document whose parsed tree would take more than kJsonBudgetFactor times its text size (plus
// kJsonBudgetFloor bytes) fails the parse before anything is built.
inline constexpr std::size_t kJsonBudgetFactor = 10;
inline constexpr std::size_t kJsonBudgetFloor = 1 << 20;

// Strict parse: no comments, no trailing commas, nothing after the value. Deep or disproportionate
// documents (see above) fail too. Throws JsonError.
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
