#pragma once

#include "services/session/KeyValueStore.h"
#include "services/session/SecureStore.h"

namespace pelmora {

// A secure store that is not secure: it hands every call unchanged to a plain key-value store, so
// secrets land there in clear text under their own keys. Only for tests and demo runs; the program
// itself always uses the host's keychain store. `delegate` must outlive it.
class KeyValueBackedSecureStore final : public SecureStore {
 public:
  explicit KeyValueBackedSecureStore(KeyValueStore& delegate) : delegate_(delegate) {}

  std::optional<std::string> get(const std::string& key) const override { return delegate_.get(key); }
  void put(const std::string& key, const std::string& value) override { delegate_.put(key, value); }
  void remove(const std::string& key) override { delegate_.remove(key); }

 private:
  KeyValueStore& delegate_;
};

}  // namespace pelmora
