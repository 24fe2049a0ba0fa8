/*
 * Draws a count badge: a pill filled with the badge colour and the number in white on it. sizeHint
 * and paintEvent both measure the number with the same countFont, so the pill is sized to the text
 * it shows.
 */
#include "desktop/kit/TamselBadge.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pelmora {

TamselBadge::TamselBadge(int count, QWidget* parent) : QWidget(parent), count_(count) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Monospaced digits give every digit the same width, so the pill's width depends only on how many
// digits the count has.
TamselTextFont TamselBadge::countFont() { return TamselFont::monospacedDigits(12, QFont::Bold); }

// The width is the text plus 6 pixels each side, never under 20. If "7" measures 7.3, that is 8 +
// 12 = 20, a circle. A wider three-digit count stretches the pill.
QSize TamselBadge::sizeHint() const {
  const qreal text = std::ceil(TamselLabel::textWidth(QString::number(count_), countFont())) + 12;
  return QSize(static_cast<int>(std::max<qreal>(20, text)), 20);
}

void TamselBadge::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(rect());
  // A corner radius of half the height rounds both ends fully; at 20×20 the pill is a circle.
  painter.fillPath(TamselPaint::roundedRect(bounds, bounds.height() / 2), Tamsel::badge());
  TamselLabel::drawLine(painter, bounds, QString::number(count_), countFont(), TamselShade::white(), Qt::AlignHCenter);
}

}  // namespace pelmora
