/*
 * Paints the rounded map frame: it fills the widget's rectangle minus a rounded outline, then
 * strokes that outline.
 */
#include "desktop/screens/home/MapFrame.h"

#include "desktop/kit/Tamsel.h"

#include <QPainter>
#include <QPainterPath>

namespace pelmora {

MapFrame::MapFrame(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void MapFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  // The half-pixel inset puts the 1 px pen on pixel centres, inside the widget's edge.
  const QRectF edge = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  outline.addRoundedRect(edge, kCornerRadius, kCornerRadius);
  QPainterPath corners;
  corners.addRect(QRectF(rect()));
  // The full rectangle minus the rounded outline leaves only the four corner slivers.
  painter.fillPath(corners.subtracted(outline), Tamsel::alt());
  painter.setPen(QPen(Tamsel::line(), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(outline);
}

}  // namespace pelmora
