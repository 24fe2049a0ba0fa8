#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace pelmora {

// A key-value map behind either store interface. Values live only as long as the object; for
// tests and demo runs. Not thread-safe.
template <class Store>
class InMemoryStore : public Store {
 public:
  std::optional<std::string> get(const std::string& key) const override {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  void put(const std::string& key, const std::string& value) override { values_[key] = value; }
  void remove(const std::string& key) override { values_.erase(key); }

 private:
  std::unordered_map<std::string, std::string> values_;
};

}  // namespace pelmora
