#pragma once

#include <optional>
#include <string>

namespace pelmora {

// Plain persistent text by key, supplied by the desktop host. Reports no failures: a value that
// cannot be read is simply absent.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The value last put under `key`, or nothing.
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  // Replaces any earlier value.
  virtual void put(const std::string& key, const std::string& value) = 0;
  // Removing a missing key is harmless.
  virtual void remove(const std::string& key) = 0;
};

}  // namespace pelmora
