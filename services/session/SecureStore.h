#pragma once

#include <optional>
#include <string>

namespace pelmora {

// Persistent text for secrets (the session's tokens), supplied by the desktop host over the
// system's secret storage. Same contract as KeyValueStore: no failure is reported.
class SecureStore {
 public:
  virtual ~SecureStore() = default;
  // The value last put under `key`, or nothing (also when the read fails).
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  // Replaces any earlier value.
  virtual void put(const std::string& key, const std::string& value) = 0;
  // Removing a missing key is harmless.
  virtual void remove(const std::string& key) = 0;
};

}  // namespace pelmora
