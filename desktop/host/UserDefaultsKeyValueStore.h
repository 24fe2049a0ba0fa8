#pragma once

#include "services/session/KeyValueStore.h"

#include <memory>
#include <optional>
#include <string>

class QSettings;

namespace pelmora {

// Plain texts by key in the program's settings (QSettings), kept between runs. Every write is
// flushed to disk at once, so a crash right after signing in keeps the stored sign-in.
class UserDefaultsKeyValueStore final : public KeyValueStore {
 public:
  explicit UserDefaultsKeyValueStore(std::shared_ptr<QSettings> defaults);

  // Nothing when the key is absent or holds something that is not text.
  std::optional<std::string> get(const std::string& key) const override;
  void put(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

 private:
  std::shared_ptr<QSettings> defaults_;
};

}  // namespace pelmora
