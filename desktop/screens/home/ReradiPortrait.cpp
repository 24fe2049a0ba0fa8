/*
 * Paints the portrait into a transparent image sized in device pixels, then draws on a 100-unit
 * square scaled to `side`, back to front: backdrop, shoulders, face, hair, eyes, smile and
 * headset.
 */
#include "desktop/screens/home/ReradiPortrait.h"

#include "desktop/kit/Tamsel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pelmora {

QImage reradiPortrait(int side, qreal devicePixelRatio) {
  // Rounded up so a fractional ratio never drops a pixel row: side 25 at ratio 1.5 gives 37.5,
  // hence 38 pixels.
  const int pixels = static_cast<int>(std::ceil(side * devicePixelRatio));
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 100-unit square.
  painter.scale(side / 100.0, side / 100.0);

  QLinearGradient backdrop(0, 0, 0, 100);
  backdrop.setColorAt(0, Tamsel::blueTop());
  backdrop.setColorAt(1, Tamsel::blueBot());
  painter.fillRect(QRectF(0, 0, 100, 100), backdrop);

  // Shoulders.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Tamsel::navBlueBot());
  painter.drawEllipse(QRectF(14, 72, 72, 56));
  // Face.
  painter.setBrush(Tamsel::faceTop());
  painter.drawEllipse(QRectF(29, 22, 42, 48));
  // Hair, a sweep over the top of the head.
  QPainterPath hair;
  hair.moveTo(28, 44);
  hair.cubicTo(26, 18, 56, 10, 72, 30);
  hair.cubicTo(66, 26, 52, 26, 42, 32);
  hair.cubicTo(36, 36, 32, 40, 28, 44);
  painter.setBrush(Tamsel::ink());
  painter.drawPath(hair);
  // Eyes and smile.
  painter.drawEllipse(QRectF(40, 44, 5, 6));
  painter.drawEllipse(QRectF(55, 44, 5, 6));
  painter.setPen(QPen(Tamsel::ink(), 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree from three o'clock, counter-clockwise: 200°
  // sweeping 140° ends at 340°, the lower rim of the ellipse, which reads as a smile.
  painter.drawArc(QRectF(41, 48, 18, 12), 200 * 16, 140 * 16);
  // Headset: a band over the head and a microphone towards the mouth.
  painter.setPen(QPen(TamselShade::white(), 3, Qt::SolidLine, Qt::RoundCap));
  // From 10° to 170°, the upper half of the circle around the head, so the band arches over the
  // hair.
  painter.drawArc(QRectF(24, 18, 52, 52), 10 * 16, 160 * 16);
  painter.setBrush(TamselShade::white());
  painter.drawEllipse(QRectF(22, 42, 8, 12));
  painter.setBrush(Qt::NoBrush);
  painter.drawArc(QRectF(26, 44, 24, 22), 200 * 16, 70 * 16);
  return image;
}

}  // namespace pelmora
