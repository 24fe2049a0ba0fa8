#pragma once

#include "services/session/KeyValueStore.h"
#include "services/session/SecureStore.h"

#include <memory>
#include <utility>

namespace pelmora {

// A secure store that is not secure: it hands every call unchanged to a plain key-value store, so
// secrets land there in clear text under their own keys. Only for tests and demo runs; the program
// itself always uses the host's keychain store.
class KeyValueBackedSecureStore final : public SecureStore {
 public:
  explicit KeyValueBackedSecureStore(std::shared_ptr<KeyValueStore> delegate) : delegate_(std::move(delegate)) {}

  std::optional<std::string> get(const std::string& key) const override { return delegate_->get(key); }
  void put(const std::string& key, const std::string& value) override { delegate_->put(key, value); }
  void remove(const std::string& key) override { delegate_->remove(key); }

 private:
  std::shared_ptr<KeyValueStore> delegate_;
};

}  // namespace pelmora
