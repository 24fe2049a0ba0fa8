/*
 * Serves reads and writes from the object's own map: get answers no value for an absent key, and
 * put overwrites any earlier value.
 */
#include "services/InMemoryKeyValueStore.h"

namespace pelmora {

std::optional<std::string> InMemoryKeyValueStore::get(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void InMemoryKeyValueStore::put(const std::string& key, const std::string& value) { values_[key] = value; }

void InMemoryKeyValueStore::remove(const std::string& key) { values_.erase(key); }

}  // namespace pelmora
