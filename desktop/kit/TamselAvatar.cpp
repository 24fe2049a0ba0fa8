/*
 * Draws a circular avatar holding one letter. The constructor keeps the upper-cased first whole
 * character of the text. paintEvent fills a gradient clipped to a disc, strokes its outline and
 * centres the initial in white at 0.44 of the diameter.
 */
#include "desktop/kit/TamselAvatar.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPainter>

#include <cmath>

namespace pelmora {

// Empty text gives an empty initial. A high surrogate followed by another unit takes both units,
// so a character outside the basic plane stays whole. A lone high surrogate at the end is returned
// alone.
QString TamselAvatar::firstCharacter(const QString& text) {
  if (text.isEmpty()) {
    return {};
  }
  const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
  return text.left(length);
}

// The size is kept as the diameter; sizeHint and the initial's font size both come from it.
TamselAvatar::TamselAvatar(const QString& text, qreal size, QWidget* parent)
    : QWidget(parent), initial_(firstCharacter(text).toUpper()), diameter_(size) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TamselAvatar::sizeHint() const {
  // Rounds up, so a 36.5 diameter asks for a 37-pixel square and the disc is never clipped.
  const int side = static_cast<int>(std::ceil(diameter_));
  return QSize(side, side);
}

void TamselAvatar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(rect());
  // The half-pixel inset puts the 1-pixel outline on pixel centres, inside the widget's bounds.
  const QRectF oval = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath disc;
  disc.addEllipse(oval);
  // The clip is only for the gradient fill; restoring it lets the outline and the letter draw
  // unclipped.
  painter.save();
  painter.setClipPath(disc);
  painter.fillRect(bounds, TamselPaint::vertical(bounds, Tamsel::avatarFace()));
  painter.restore();
  painter.setPen(QPen(Tamsel::avatarLine(), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(oval);
  TamselLabel::drawLine(painter, bounds, initial_, TamselFont::system(initialPixelSize(diameter_), QFont::DemiBold),
                        TamselShade::white(), Qt::AlignHCenter);
}

}  // namespace pelmora
