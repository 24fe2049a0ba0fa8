#include "desktop/kit/TamselPaint.h"

#include <QPainter>

#include <cmath>

namespace pelmora::TamselPaint {

QLinearGradient vertical(const QRectF& rect, const Tamsel::ColorList& colors)
{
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

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void panel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
           const QColor& border, qreal borderWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(roundedRect(rect, radius));
    if (borderWidth > 0) {
        const qreal half = borderWidth / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border, borderWidth));
        painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half)));
    }
    painter.restore();
}

} // namespace pelmora::TamselPaint
