#include "desktop/kit/TamselCard.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace pelmora {

TamselCard::TamselCard(int padding, QWidget* content, QWidget* parent) : QWidget(parent), content_(content)
{
    // A widget cannot paint outside itself; the effect draws the shadow around the card.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(TamselShade::withAlpha(TamselShade::black(), 0.1));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
    if (content_ != nullptr) {
        content_->setParent(this);
        pinEdges(content_, this, padding);
    }
}

void TamselCard::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    TamselPaint::panel(painter, QRectF(rect()), 6, Tamsel::panel(), Tamsel::line());
}

} // namespace pelmora
