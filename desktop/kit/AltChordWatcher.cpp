#include "desktop/kit/AltChordWatcher.h"

#include "desktop/kit/AltReleaseTaker.h"
#include "desktop/kit/TamselDateTimeField.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcutEvent>

#include <xcb/xproto.h>

namespace pelmora {

bool AltChordWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
  // The high bit of the type marks an event another client sent; it is a key press all the same.
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
  // The modifiers held before this key went down.
  const auto* press = static_cast<const xcb_key_press_event_t*>(message);
  if ((press->state & XCB_MOD_MASK_1) == 0 ||
      qobject_cast<TamselDateTimeField*>(QApplication::focusWidget()) == nullptr) {
    return false;
  }
  AltReleaseTaker::take();
  QShortcutEvent chord(QKeySequence(), 0);
  QCoreApplication::sendEvent(this, &chord);
  return false;
}

}  // namespace pelmora
