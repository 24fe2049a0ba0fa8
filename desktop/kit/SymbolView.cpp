/*
 * Shows one symbol as a fixed-size, click-through widget. It paints from a cached pixmap that is
 * rebuilt on the first paint, after a tint change, or when the widget's pixel ratio changes.
 */
#include "desktop/kit/SymbolView.h"

#include <QPainter>

namespace pelmora {

SymbolView::SymbolView(const QString& symbol, const SymbolStyle& style, QWidget* parent)
    : QWidget(parent), symbol_(symbol), style_(style) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Fixed in both directions, so layouts keep the view at its hinted square.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Clicks belong to the control that holds the symbol.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An unchanged tint keeps the cache and skips the repaint.
void SymbolView::setTint(const QColor& tint) {
  if (style_.tint == tint) {
    return;
  }
  style_.tint = tint;
  cache_ = QPixmap();
  update();
}

// Unknown symbols hint 0×0, so they take no room in a layout.
QSize SymbolView::sizeHint() const {
  if (isEmpty()) {
    return {0, 0};
  }
  const int side = SymbolImages::side(style_.pointSize);
  return {side, side};
}

QSize SymbolView::minimumSizeHint() const { return sizeHint(); }

void SymbolView::paintEvent(QPaintEvent* /*event*/) {
  const qreal ratio = devicePixelRatioF();
  // A window moved to a screen of another density changes the ratio, so the cached pixmap is
  // redrawn at the new one.
  if (cache_.isNull() || !qFuzzyCompare(cache_.devicePixelRatio(), ratio)) {
    cache_ = SymbolImages::pixmap(symbol_, style_, ratio);
  }
  // An unknown name gives a null pixmap, and nothing is painted.
  if (cache_.isNull()) {
    return;
  }
  const QSizeF size = cache_.deviceIndependentSize();
  // A widget stretched larger than the symbol keeps it centred. For example, width 24 with a
  // 17-wide image starts at 3.5.
  const QPointF origin((width() - size.width()) / 2.0, (height() - size.height()) / 2.0);
  QPainter painter(this);
  painter.drawPixmap(origin, cache_);
}

}  // namespace pelmora
