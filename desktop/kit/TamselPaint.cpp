#include "desktop/kit/TamselPaint.h"

#include <QImage>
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

namespace {

// Two passes of a box blur over the alpha of a premultiplied image; close enough to a Gaussian
// at the one or two pixels the kit's shadows use.
void boxBlur(QImage& image, int radius)
{
    if (radius <= 0) {
        return;
    }
    const int w = image.width();
    const int h = image.height();
    QImage copy = image;
    const int span = 2 * radius + 1;
    for (int pass = 0; pass < 2; ++pass) {
        const bool horizontal = pass == 0;
        for (int line = 0; line < (horizontal ? h : w); ++line) {
            for (int i = 0; i < (horizontal ? w : h); ++i) {
                int sum[4] = {0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    const int j = std::clamp(i + k, 0, (horizontal ? w : h) - 1);
                    const QRgb px = horizontal ? copy.pixel(j, line) : copy.pixel(line, j);
                    sum[0] += qRed(px);
                    sum[1] += qGreen(px);
                    sum[2] += qBlue(px);
                    sum[3] += qAlpha(px);
                }
                const QRgb out = qRgba(sum[0] / span, sum[1] / span, sum[2] / span, sum[3] / span);
                if (horizontal) {
                    image.setPixel(i, line, out);
                } else {
                    image.setPixel(line, i, out);
                }
            }
        }
        copy = image;
    }
}

} // namespace

void shadow(QPainter& painter, const QPainterPath& path, const QColor& color, qreal blur, QPointF offset)
{
    const int margin = static_cast<int>(std::ceil(blur)) + 1;
    const QRectF bounds = path.boundingRect().translated(offset).adjusted(-margin, -margin, margin, margin);
    QImage image(bounds.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.translate(-bounds.topLeft() + offset);
        ip.fillPath(path, color);
    }
    boxBlur(image, static_cast<int>(std::lround(blur / 2)));
    painter.drawImage(bounds.topLeft(), image);
}

} // namespace pelmora::TamselPaint
