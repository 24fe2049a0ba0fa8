/*
 * Paints a pill in a 14% alpha wash of its colour, with the text centred in the full colour.
 * sizeHint measures the text with the same tagFont that paintEvent draws with, so the measured and
 * drawn widths agree.
 */
#include "desktop/kit/TamselTag.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPainter>

#include <cmath>

namespace pelmora {

TamselTag::TamselTag(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), color_(color) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TamselTextFont TamselTag::tagFont() { return TamselFont::system(12, QFont::DemiBold); }

QSize TamselTag::sizeHint() const {
  // Width is the rounded-up text width plus 18 pixels of padding, at a fixed height of 22; text
  // 40.3 wide gives 59x22.
  return QSize(static_cast<int>(std::ceil(TamselLabel::textWidth(text_, tagFont()))) + 18, 22);
}

void TamselTag::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(rect());
  // A radius of half the height makes both ends semicircles.
  painter.fillPath(TamselPaint::roundedRect(bounds, bounds.height() / 2), TamselShade::withAlpha(color_, 0.14));
  TamselLabel::drawLine(painter, bounds, text_, tagFont(), color_, Qt::AlignHCenter);
}

}  // namespace pelmora
