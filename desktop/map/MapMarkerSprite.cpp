/*
 * Paints a map marker into an image. It draws a faint shadow, then a tinted balloon with a white
 * outline, then a symbol or text glyph on top. tip() and headCenterFromTip() are built from the
 * same size constants, so the tip plus that offset is the head's centre, where the glyph is drawn.
 */
#include "desktop/map/MapMarkerSprite.h"

#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pelmora::MapMarkerSprite {

namespace {

// Text must fit this width, leaving 4 pixels on either side inside the 30-pixel head.
constexpr qreal kGlyphWidth = 22;
constexpr qreal kSymbolSize = 15;
constexpr qreal kTextSize = 13;
constexpr qreal kSmallestText = 7;

// With the header's sizes this is 38 by 46 logical pixels, with the margin on every side.
QSizeF spriteSize() { return {kHeadDiameter + 2 * kMargin, kHeadDiameter + kTailLength + 2 * kMargin}; }

QPainterPath balloon() {
  const qreal r = kHeadDiameter / 2;
  const QPointF head(kMargin + r, kMargin + r);
  QPainterPath path;
  path.addEllipse(head, r, r);
  // The tail leaves the head where its sides would touch a circle, and meets at the tip.
  QPainterPath tail;
  // With r = 15, the tail starts 8.25 to either side and 12 below the centre. That point lies
  // inside the circle, so the union shows no notch.
  const qreal spread = r * 0.55;
  tail.moveTo(head.x() - spread, head.y() + r * 0.8);
  tail.lineTo(tip());
  tail.lineTo(head.x() + spread, head.y() + r * 0.8);
  tail.closeSubpath();
  return path.united(tail);
}

void drawGlyph(QPainter& painter, const QString& text, const QString& symbol, qreal dpr) {
  const QPointF center = tip() + headCenterFromTip();
  // A non-empty symbol always wins: the text is ignored even when no image comes back.
  if (!symbol.isEmpty()) {
    const QImage image = SymbolImages::image(symbol, {kSymbolSize, QFont::DemiBold, TamselShade::white()}, dpr);
    if (!image.isNull()) {
      const qreal side = SymbolImages::side(kSymbolSize);
      painter.drawImage(QRectF(center.x() - side / 2, center.y() - side / 2, side, side), image);
    }
    return;
  }
  if (text.isEmpty()) {
    return;
  }
  // Long glyphs (several initials) shrink until they fit inside the head.
  qreal size = kTextSize;
  TamselTextFont font = TamselFont::system(size, QFont::DemiBold);
  // Shrinks one point at a time from 13 and stops at 7, where the text is drawn even if it is
  // still too wide.
  while (size > kSmallestText && TamselLabel::textWidth(text, font) > kGlyphWidth) {
    size -= 1;
    font = TamselFont::system(size, QFont::DemiBold);
  }
  const QRectF box(center.x() - kGlyphWidth / 2 - 2, center.y() - kHeadDiameter / 2, kGlyphWidth + 4, kHeadDiameter);
  TamselLabel::drawLine(painter, box, text, font, TamselShade::white(), Qt::AlignHCenter);
}

}  // namespace

QPointF tip() { return {kMargin + kHeadDiameter / 2, kMargin + kHeadDiameter + kTailLength}; }

QPointF headCenterFromTip() { return {0, -(kTailLength + kHeadDiameter / 2)}; }

QImage draw(const QColor& tint, const QString& glyphText, const QString& glyphSymbol, qreal devicePixelRatio) {
  const QSizeF logical = spriteSize();
  // At a device pixel ratio of 1.5 this is 57 by 69 pixels.
  QImage image(std::ceil(logical.width() * devicePixelRatio), std::ceil(logical.height() * devicePixelRatio),
               QImage::Format_ARGB32_Premultiplied);
  // Keeps the painter below working in logical pixels.
  image.setDevicePixelRatio(devicePixelRatio);
  // A new QImage's pixels are undefined, so it is cleared first.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath shape = balloon();
  // A soft edge below the balloon lifts it off the map: the shape twice, a little lower, faintly.
  painter.setPen(Qt::NoPen);
  painter.setBrush(TamselShade::withAlpha(TamselShade::black(), 0.12));
  painter.drawPath(shape.translated(0, 1.5));
  // Where the two copies overlap their alpha compounds, so the shadow is darker close to the
  // balloon.
  painter.drawPath(shape.translated(0, 0.75));
  painter.setPen(QPen(TamselShade::white(), 1.5));
  painter.setBrush(tint);
  painter.drawPath(shape);
  drawGlyph(painter, glyphText, glyphSymbol, devicePixelRatio);
  return image;
}

}  // namespace pelmora::MapMarkerSprite
