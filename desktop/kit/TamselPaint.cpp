#include "desktop/kit/TamselPaint.h"

#include "desktop/kit/TamselNineSlice.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace pelmora::TamselPaint {

QLinearGradient vertical(const QRectF& rect, const Tamsel::ColorList& colors) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  if (colors.empty()) {
    return gradient;
  }
  if (colors.size() == 1) {
    gradient.setColorAt(0, colors.front());
    gradient.setColorAt(1, colors.front());
    return gradient;
  }
  const auto last = static_cast<qreal>(colors.size() - 1);
  for (size_t i = 0; i < colors.size(); ++i) {
    gradient.setColorAt(static_cast<qreal>(i) / last, colors[i]);
  }
  return gradient;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

namespace {

struct PanelKey {
  int radiusQuarters;
  QRgb fill;
  QRgb border;
  int borderQuarters;
  int ratioPercent;

  friend bool operator<(const PanelKey& a, const PanelKey& b) {
    return std::tie(a.radiusQuarters, a.fill, a.border, a.borderQuarters, a.ratioPercent) <
           std::tie(b.radiusQuarters, b.fill, b.border, b.borderQuarters, b.ratioPercent);
  }
};

void paintPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
                qreal borderWidth) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPath(roundedRect(rect, radius));
  if (borderWidth > 0) {
    const qreal half = borderWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, borderWidth));
    painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half)));
  }
}

// Panels come in a handful of looks (cards, lists, fields, banners) and in every size: each look
// is drawn once per pixel ratio into a nine-slice image, as rasterising a large rounded path on
// every paint costs more than the rest of a card.
const TamselNineSlice& panelLook(qreal radius, const QColor& fill, const QColor& border, qreal borderWidth,
                                 qreal ratio) {
  static TamselNineSliceCache<PanelKey> looks;
  const PanelKey key{static_cast<int>(std::lround(radius * 4)), fill.rgba(), border.rgba(),
                     static_cast<int>(std::lround(borderWidth * 4)), static_cast<int>(std::lround(ratio * 100))};
  return looks.get(key, [&] {
    const qreal corner = std::ceil(std::max(radius, borderWidth)) + 1;
    return TamselNineSlice::square(corner, ratio, [&](QPainter& p, QSizeF size) {
      paintPanel(p, QRectF(QPointF(), size), radius, fill, border, borderWidth);
    });
  });
}

}  // namespace

void panel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
           qreal borderWidth) {
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  const bool scaled = painter.worldTransform().type() > QTransform::TxTranslate;
  // Rotated or scaled painters (rare) draw the path itself: a slice would not line up.
  if (scaled || radius > 64) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintPanel(painter, rect, radius, fill, border, borderWidth);
    painter.restore();
    return;
  }
  panelLook(radius, fill, border, borderWidth, ratio).draw(painter, rect, TamselNineSlice::Middle::fill, fill);
}

}  // namespace pelmora::TamselPaint
