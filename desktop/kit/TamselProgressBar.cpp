/*
 * Draws a horizontal pill-shaped track with a gradient fill whose width is the value as a
 * fraction. It reports the same value as a whole percentage for accessibility.
 */
#include "desktop/kit/TamselProgressBar.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pelmora {

TamselProgressBar::TamselProgressBar(qreal value, QString label, QWidget* parent)
    : QWidget(parent), value_(value), label_(std::move(label)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qreal TamselProgressBar::fillWidth(qreal value, qreal width) {
  // A value that is not a number shows an empty track rather than a garbage width.
  const qreal fraction = std::isnan(value) ? 0 : std::clamp<qreal>(value, 0, 1);
  return width * fraction;
}

QString TamselProgressBar::accessibleValue() const {
  // Reuses `fillWidth` with a width of 100, so 0.42 reads "42%".
  return QStringLiteral("%1%").arg(std::lround(fillWidth(value_, 100)));
}

void TamselProgressBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(rect());
  const qreal r = bounds.height() / 2;
  painter.fillPath(TamselPaint::roundedRect(bounds, r), Tamsel::line());
  const qreal fill = fillWidth(value_, bounds.width());
  if (fill <= 0) {
    return;
  }
  const QRectF filled(0, 0, fill, bounds.height());
  // Clipping to a pill of the filled width keeps both ends of even a short fill round.
  painter.setClipPath(TamselPaint::roundedRect(filled, r));
  painter.fillRect(filled, TamselPaint::vertical(filled, Tamsel::selectFace()));
}

}  // namespace pelmora
