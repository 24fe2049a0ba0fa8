/*
 * Lays out visible items left to right at their size hints, with a fixed gap that may be negative.
 * Hidden (empty) items take neither room nor a gap.
 */
#include "desktop/kit/OverlapRowLayout.h"

#include <QWidget>

#include <algorithm>

namespace pelmora {

OverlapRowLayout::OverlapRowLayout(QWidget* parent, int spacing) : ItemListLayout(parent), spacing_(spacing) {}

// Sums the widths of shown items, adds one gap between each neighbouring pair and keeps the
// tallest height. For example, hints 20 and 20 wide with spacing -6 give 20 + 20 - 6 = 34.
QSize OverlapRowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  int shown = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) {
      continue;
    }
    const QSize hint = item->sizeHint();
    width += hint.width();
    height = std::max(height, hint.height());
    ++shown;
  }
  // With no shown items, max(0, -1) stops a negative gap count.
  width += std::max(0, shown - 1) * spacing_;
  const QMargins m = contentsMargins();
  // A negative spacing larger than the items could drive the sum below zero, so the width is
  // floored at 0 before the margins are added.
  return QSize(std::max(0, width) + m.left() + m.right(), height + m.top() + m.bottom());
}

void OverlapRowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect area = contentsRect();
  int x = area.left();
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) {
      continue;
    }
    const QSize hint = item->sizeHint();
    // Each item is centred on its own height, so shorter items sit midway in the row's area.
    const int y = area.top() + (area.height() - hint.height()) / 2;
    item->setGeometry(QRect(QPoint(x, y), hint));
    // Advancing by width plus a negative spacing starts the next item inside this one. Since it is
    // placed later, it sits on top.
    x += hint.width() + spacing_;
  }
}

}  // namespace pelmora
