#include "desktop/host/MacLocationController.h"

#include "desktop/host/LocationConsentPrompt.h"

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
      return LocationAuthStatus::NOT_DETERMINED;
  }
}

int MacLocationController::rawStatus() const {
  bool ok = false;
  const int raw = settings_->value(QString::fromLatin1(kStatusKey)).toInt(&ok);
  return ok ? raw : kNotDetermined;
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
  if (asking_) {
    return;
  }
  asking_ = true;
  std::weak_ptr<MacLocationController> weakSelf = weak_from_this();
  prompt_->ask([weakSelf](bool allowed) {
    if (auto self = weakSelf.lock()) {
      self->answered(allowed);
    }
  });
}

void MacLocationController::answered(bool allowed) {
  asking_ = false;
  settings_->setValue(QString::fromLatin1(kStatusKey), allowed ? kAuthorizedWhenInUse : kDenied);
  settings_->sync();
  didChangeAuthorization();
}

void MacLocationController::didChangeAuthorization() {
  if (auto current = listener_.lock()) {
    current->onAuthStatus(map(rawStatus()));
  }
}

}  // namespace pelmora
