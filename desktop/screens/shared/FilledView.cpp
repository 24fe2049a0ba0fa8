/*
 * Paints one colour over its whole rectangle before its children draw.
 */
#include "desktop/screens/shared/FilledView.h"

#include <QPainter>

namespace pelmora {

FilledView::FilledView(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill) {
  // Only a fully opaque colour may skip the background behind it; a translucent fill must let the
  // parent show through.
  if (fill_.alpha() == 255) setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilledView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
}

}  // namespace pelmora
