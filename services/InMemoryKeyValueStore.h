#pragma once

#include "services/KeyValueStore.h"

#include <unordered_map>

namespace pelmora {

// Values that live only as long as the object; for tests and demo runs. Not thread-safe.
class InMemoryKeyValueStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(const std::string& key) const override;
  void put(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

 private:
  std::unordered_map<std::string, std::string> values_;
};

}  // namespace pelmora
