#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QString>

class QWidget;

namespace pelmora {

// A view that shows something and does nothing when used (a card with a heading and a line, a stat
// tile), which the keyboard can stop at so that a screen reader speaks what it shows: `heading` as
// its name and `value` after it. The texts are given when a reader asks and never sent as changes:
// screens make such views by the dozen on every render, and a burst of change events makes a
// reader drop what it was about to say. Until made a stop, the view is a plain container to a reader.
class TamselReadable : public TamselAccessible {
 public:
  QAccessible::Role accessibleRole() const override { return QAccessible::Client; }
  QString accessibleLabel() const override { return heading_; }
  QString accessibleDescription() const override { return value_; }

 protected:
  // Makes `self` (this view) a Tab stop read as `heading`, then `value`. It draws its ring itself.
  void makeReadingStop(QWidget& self, const QString& heading, const QString& value);

 private:
  QString heading_;
  QString value_;
};

}  // namespace pelmora
