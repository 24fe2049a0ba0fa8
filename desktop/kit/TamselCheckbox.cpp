/*
 * Draws the check box's mark in the 20 px square the shared painting hands it: a white box with a
 * plain outline when clear, and when checked a gradient-filled box with a white tick.
 */
#include "desktop/kit/TamselCheckbox.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPainter>

namespace pelmora {

void TamselCheckbox::paintMark(QPainter& painter, const QRectF& square) const {
  // The half-pixel inset keeps the 1 px outline inside the square instead of straddling its edge.
  const QPainterPath box = TamselPaint::roundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 4);
  if (!isOn()) {
    painter.fillPath(box, TamselShade::white());
    painter.strokePath(box, QPen(Tamsel::inputLine(), 1));
    return;
  }
  painter.save();
  // The clip keeps the gradient, filled over the whole square, out of the rounded corners.
  painter.setClipPath(box);
  painter.fillRect(square, TamselPaint::vertical(square, Tamsel::selectFace()));
  painter.restore();
  painter.strokePath(box, QPen(Tamsel::selectLine(), 1));
  const qreal left = square.left();
  const qreal middle = square.center().y();
  QPainterPath check;
  // The tick is placed from the square's left edge and vertical middle: on a 20 px square it runs
  // from 5 px in, down to 8.5 px, then up to 15 px.
  check.moveTo(left + 5, middle + 0.5);
  check.lineTo(left + 8.5, middle + 4.5);
  check.lineTo(left + 15, middle - 5);
  painter.strokePath(check, QPen(TamselShade::white(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

}  // namespace pelmora
