#pragma once

#include "services/SecureStore.h"

#include <unordered_map>

namespace pelmora {

// Secrets that live only as long as the object and never reach a disk; for tests and demo runs.
// Not thread-safe.
class InMemorySecureStore final : public SecureStore {
 public:
  std::optional<std::string> get(const std::string& key) const override;
  void put(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

 private:
  std::unordered_map<std::string, std::string> values_;
};

}  // namespace pelmora
