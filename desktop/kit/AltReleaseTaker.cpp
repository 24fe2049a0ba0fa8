/*
 * `take` creates at most one application-wide event filter. It swallows Alt's shortcut-override
 * and key-release events until Alt's real release, then schedules its own deletion.
 */
#include "desktop/kit/AltReleaseTaker.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace pelmora {

void AltReleaseTaker::take() {
  // A second `take` while one is live does nothing.
  if (live_ == nullptr) live_ = new AltReleaseTaker;
}

AltReleaseTaker::AltReleaseTaker() { QCoreApplication::instance()->installEventFilter(this); }

AltReleaseTaker::~AltReleaseTaker() {
  // `live_` is cleared only when it still names this object.
  if (live_ == this) live_ = nullptr;
}

bool AltReleaseTaker::eventFilter(QObject* /*watched*/, QEvent* event) {
  const QEvent::Type type = event->type();
  // `done_` keeps the filter inert between `finish` and the deferred deletion.
  if (done_ || (type != QEvent::KeyRelease && type != QEvent::ShortcutOverride && type != QEvent::KeyPress)) {
    return false;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool alt = key->key() == Qt::Key_Alt || key->key() == Qt::Key_AltGr;
  if (!alt && !(key->modifiers() & Qt::AltModifier)) {
    // Alt is up already (its release went elsewhere): nothing more to take.
    finish();
    return false;
  }
  // Other keys held with Alt pass through, and so do Alt presses.
  if (!alt || type == QEvent::KeyPress) return false;
  // Auto-repeated releases are swallowed but do not end the taking.
  if (type == QEvent::KeyRelease && !key->isAutoRepeat()) finish();
  return true;
}

void AltReleaseTaker::finish() {
  done_ = true;
  if (live_ == this) live_ = nullptr;
  // Deferred deletion, because this runs inside the object's own `eventFilter`.
  deleteLater();
}

}  // namespace pelmora
