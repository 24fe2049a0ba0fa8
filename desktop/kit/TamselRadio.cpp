#include "desktop/kit/TamselRadio.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPainter>

namespace pelmora {

void TamselRadio::paintMark(QPainter& painter, const QRectF& square) const
{
    QPainterPath circle;
    circle.addEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
    if (!isOn()) {
        painter.fillPath(circle, TamselShade::white());
        painter.strokePath(circle, QPen(Tamsel::inputLine(), 1));
        return;
    }
    painter.save();
    painter.setClipPath(circle);
    painter.fillRect(square, TamselPaint::vertical(square, Tamsel::selectFace()));
    painter.restore();
    painter.strokePath(circle, QPen(Tamsel::selectLine(), 1));
    const QPointF centre = square.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(TamselShade::white());
    painter.drawEllipse(centre, 3.5, 3.5);
}

} // namespace pelmora
