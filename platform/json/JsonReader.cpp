/*
 * Wraps one JSON object; find points into it, or gives null when the key is absent.
 */
#include "platform/json/JsonReader.h"

namespace pelmora {

JsonReader::JsonReader(const Json& object) : object_(object) {
  if (!object_.is_object()) throw JsonError();
}

const Json* JsonReader::find(std::string_view key) const {
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

}  // namespace pelmora
