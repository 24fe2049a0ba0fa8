/*
 * Wraps a shared QSettings as a text-only key-value store and syncs after each change.
 */
#include "desktop/host/UserDefaultsKeyValueStore.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <utility>

namespace pelmora {

UserDefaultsKeyValueStore::UserDefaultsKeyValueStore(std::shared_ptr<QSettings> defaults)
    : defaults_(std::move(defaults)) {}

std::optional<std::string> UserDefaultsKeyValueStore::get(const std::string& key) const {
  const QVariant value = defaults_->value(QString::fromStdString(key));
  // A value stored as any other type, such as a number, reads as absent rather than being
  // converted.
  if (!value.isValid() || value.typeId() != QMetaType::QString) {
    return std::nullopt;
  }
  return value.toString().toStdString();
}

void UserDefaultsKeyValueStore::put(const std::string& key, const std::string& value) {
  defaults_->setValue(QString::fromStdString(key), QString::fromStdString(value));
  // `sync` is called after each write so the value is on disk before this method returns.
  defaults_->sync();
}

void UserDefaultsKeyValueStore::remove(const std::string& key) {
  // QSettings reads an empty key as "every key": removing "" must not wipe the settings.
  if (key.empty()) {
    return;
  }
  defaults_->remove(QString::fromStdString(key));
  defaults_->sync();
}

}  // namespace pelmora
