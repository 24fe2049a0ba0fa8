/*
 * Keeps each account's consent answer in the settings under a key built from an HMAC of the
 * account with the installation secret, and reports it as the location status. setAccount derives
 * the key, moves any answer still kept under the plain SHA-256 key, then notifies the listener.
 * askAgain opens the prompt, and answered stores the result under the key captured when it was
 * asked.
 */
#include "desktop/host/MacLocationController.h"

#include "desktop/host/InstallationSecret.h"
#include "desktop/host/LocationConsentPrompt.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QSettings>
#include <QVariant>

#include <utility>

namespace pelmora {

MacLocationController::MacLocationController(std::shared_ptr<QSettings> settings,
                                             std::unique_ptr<LocationConsentPrompt> prompt)
    : settings_(std::move(settings)), prompt_(std::move(prompt)) {}

MacLocationController::~MacLocationController() = default;

LocationAuthStatus MacLocationController::map(int rawStatus) {
  switch (rawStatus) {
    case kRestricted:
      return LocationAuthStatus::RESTRICTED;
    case kDenied:
      return LocationAuthStatus::DENIED;
    case kAuthorizedAlways:
      return LocationAuthStatus::ALWAYS;
    case kAuthorizedWhenInUse:
      return LocationAuthStatus::WHEN_IN_USE;
    default:
      // Unknown raw values and kNotDetermined both map to NOT_DETERMINED.
      return LocationAuthStatus::NOT_DETERMINED;
  }
}

namespace {

QString keyOf(const QByteArray& digest) {
  // A 32-byte SHA-256 digest gives 64 hex characters, so a key reads "location/<64
  // hex>/authorizationStatus".
  return QStringLiteral("location/") + QString::fromLatin1(digest.toHex()) + QStringLiteral("/authorizationStatus");
}

}  // namespace

QString MacLocationController::secretPathFor(const QSettings& settings) {
  return QFileInfo(settings.fileName()).dir().filePath(QStringLiteral("location.key"));
}

QString MacLocationController::statusKeyFor(const std::string& account) const {
  if (account.empty()) return {};
  // The secret file is touched only when a non-empty account first arrives; the empty account
  // returned above never reads or draws it.
  if (secret_.isEmpty()) secret_ = InstallationSecret::at(secretPathFor(*settings_));
  return keyOf(
      QMessageAuthenticationCode::hash(QByteArray::fromStdString(account), secret_, QCryptographicHash::Sha256));
}

void MacLocationController::carryOver(const std::string& account, const QString& key) {
  // An answer already under the keyed form wins, so an old plain-hash answer never overwrites it.
  if (account.empty() || settings_->contains(key)) return;
  const QString plain = keyOf(QCryptographicHash::hash(QByteArray::fromStdString(account), QCryptographicHash::Sha256));
  if (!settings_->contains(plain)) return;
  settings_->setValue(key, settings_->value(plain));
  // The whole group: nothing of the plain hash, which gives the account away, stays behind.
  settings_->remove(plain.section(QLatin1Char('/'), 0, 1));
  settings_->sync();
}

int MacLocationController::rawStatus() const {
  if (statusKey_.isEmpty()) return kNotDetermined;
  bool ok = false;
  // A missing or non-integer value reads as kNotDetermined.
  const int raw = settings_->value(statusKey_).toInt(&ok);
  return ok ? raw : kNotDetermined;
}

void MacLocationController::setAccount(const std::string& account) {
  QString key = statusKeyFor(account);
  // The same account again neither carries over nor reports.
  if (key == statusKey_) return;
  // Runs before statusKey_ changes, so the report below already sees the moved answer.
  carryOver(account, key);
  statusKey_ = std::move(key);
  didChangeAuthorization();
}

void MacLocationController::setListener(std::weak_ptr<LocationUpdatesListener> listener) {
  listener_ = std::move(listener);
  if (auto current = listener_.lock()) {
    current->onAuthStatus(map(rawStatus()));
  }
}

void MacLocationController::requestAuthorization() {
  if (map(rawStatus()) != LocationAuthStatus::NOT_DETERMINED) {
    return;
  }
  askAgain();
}

void MacLocationController::askAgain() {
  if (asking_ || statusKey_.isEmpty()) {
    return;
  }
  asking_ = true;
  // weak_from_this is empty unless the controller is owned by a shared_ptr; the answer would then
  // be dropped and asking_ stay set.
  std::weak_ptr<MacLocationController> weakSelf = weak_from_this();
  // The answer belongs to the account that was asked, even when another signs in meanwhile.
  prompt_->ask([weakSelf, key = statusKey_](bool allowed) {
    if (auto self = weakSelf.lock()) {
      self->answered(key, allowed);
    }
  });
}

void MacLocationController::answered(const QString& key, bool allowed) {
  asking_ = false;
  // Allow is stored as kAuthorizedWhenInUse, refusal as kDenied, which map to WHEN_IN_USE and
  // DENIED.
  settings_->setValue(key, allowed ? kAuthorizedWhenInUse : kDenied);
  settings_->sync();
  // Reports the current account's status, which may differ from the answered key's if another
  // account signed in meanwhile.
  didChangeAuthorization();
}

void MacLocationController::didChangeAuthorization() {
  if (auto current = listener_.lock()) {
    current->onAuthStatus(map(rawStatus()));
  }
}

}  // namespace pelmora
