#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

namespace pelmora::MapMarkerSprite {

// The balloon's measures in logical pixels: a round head and a short tail whose tip marks the spot.
inline constexpr qreal kHeadDiameter = 30;
inline constexpr qreal kTailLength = 8;
// Room around the balloon for its shadow.
inline constexpr qreal kMargin = 4;
// How far the balloon reaches above its tip; a fit leaves this much room at the top.
inline constexpr qreal kHeight = kHeadDiameter + kTailLength + kMargin;

// The finished marker image at the device pixel ratio, and where its tip lies in it (logical pixels).
QImage draw(const QColor& tint, const QString& glyphText, const QString& glyphSymbol, qreal devicePixelRatio);
QPointF tip();
// The centre of the round head relative to the tip: where the glyph sits.
QPointF headCenterFromTip();

}  // namespace pelmora::MapMarkerSprite
