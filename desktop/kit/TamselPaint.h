#pragma once

#include "desktop/kit/Tamsel.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace pelmora::TamselPaint {

// A gradient over the rectangle with the list's colours spread evenly, the first at the top.
QLinearGradient vertical(const QRectF& rect, const Tamsel::ColorList& colors);

QPainterPath roundedRect(const QRectF& rect, qreal radius);

// A rounded panel: filled, then outlined by a hairline drawn inside the edge. Each look is
// rasterised once per pixel ratio and then drawn from a nine-slice image at any size.
void panel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
           qreal borderWidth = 1.0);

}  // namespace pelmora::TamselPaint
