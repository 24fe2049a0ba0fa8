/*
 * Stores the heading and value that the accessible interface reports, then makes the widget a Tab
 * stop.
 */
#include "desktop/kit/TamselReadable.h"

#include "desktop/kit/TamselFocus.h"

#include <QWidget>

namespace pelmora {

void TamselReadable::makeReadingStop(QWidget& self, const QString& heading, const QString& value) {
  heading_ = heading;
  value_ = value;
  TamselFocus::makeTabStop(&self);
}

}  // namespace pelmora
