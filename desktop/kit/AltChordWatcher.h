#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace pelmora {

// Watches the X server's keys as they come in, before anything in the program may hold them back: a
// key that goes down while Alt is held in a date field makes a chord of that Alt, never a lone Alt
// for a menu bar. A screen reader's bridge holds each key press until the reader has seen it, so
// the X server's Alt down, Down down, Alt up reached the program as Alt down, Alt up, then Down: a
// menu bar took the release for a lone Alt (its menus came up, and the Down opened one). The chord
// is told to whatever watches the program's events as a shortcut taking the keys is, which is what
// makes a menu bar let a held Alt go; its release is then the field's to take.
class AltChordWatcher final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit AltChordWatcher(QObject* parent) : QObject(parent) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace pelmora
