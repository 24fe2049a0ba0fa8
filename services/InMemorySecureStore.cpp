/*
 * Keeps secrets in the object's unordered map: an absent key reads as no value, put overwrites,
 * and removing an absent key does nothing.
 */
#include "services/InMemorySecureStore.h"

namespace pelmora {

std::optional<std::string> InMemorySecureStore::get(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void InMemorySecureStore::put(const std::string& key, const std::string& value) { values_[key] = value; }

void InMemorySecureStore::remove(const std::string& key) { values_.erase(key); }

}  // namespace pelmora
