/*
 * Lays items out as a fixed-width column. Each visible item is as wide as the inside of the
 * padding and as tall as `itemHeight` gives for that width. Height for a width is cached until
 * `invalidate` is called. Spacers keep their place even though Qt calls them empty.
 */
#include "desktop/kit/ColumnLayout.h"

#include <QWidget>

#include <algorithm>

namespace pelmora {

namespace {

// Spacers count as empty to Qt, but the column keeps them: they hold fixed gaps such as hairlines.
bool isHidden(QLayoutItem* item) { return item->spacerItem() == nullptr && item->isEmpty(); }

}  // namespace

ColumnLayout::ColumnLayout(QWidget* parent, int padding, int spacing)
    : ItemListLayout(parent), padding_(padding), spacing_(spacing) {}

int ColumnLayout::itemHeight(QLayoutItem* item, int width) {
  // The upper bound is `max(min, max)`, so `std::clamp`'s low bound never exceeds its high one.
  // For example, min 20 and max 10 give clamp(wanted, 20, 20) = 20.
  const int wanted = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
  return std::clamp(wanted, item->minimumSize().height(),
                    std::max(item->minimumSize().height(), item->maximumSize().height()));
}

int ColumnLayout::heightForWidth(int width) const {
  // The cache is keyed on width alone. `invalidate` sets the key to -1, so the first call after it
  // recomputes.
  if (width == cachedWidth_) {
    return cachedHeight_;
  }
  const int inner = std::max(0, width - 2 * padding_);
  int height = 2 * padding_;
  int shown = 0;
  for (QLayoutItem* item : items_) {
    if (isHidden(item)) {
      continue;
    }
    height += itemHeight(item, inner);
    ++shown;
  }
  // For example, with padding 8, spacing 4, and shown items of 30 and 50 at width 200: inner width
  // 184, height 16 + 30 + 50 + 4 = 100.
  height += std::max(0, shown - 1) * spacing_;
  cachedWidth_ = width;
  cachedHeight_ = height;
  return height;
}

QSize ColumnLayout::sizeHint() const {
  int width = 0;
  for (QLayoutItem* item : items_) {
    // Here every empty item, spacers included, is left out of the width.
    if (!item->isEmpty()) {
      width = std::max(width, item->sizeHint().width());
    }
  }
  const int outer = width + 2 * padding_;
  return QSize(outer, heightForWidth(outer));
}

// Only the padding, so the column can shrink until its items overflow.
QSize ColumnLayout::minimumSize() const { return QSize(2 * padding_, 2 * padding_); }

void ColumnLayout::invalidate() {
  cachedWidth_ = -1;
  QLayout::invalidate();
}

void ColumnLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const int inner = std::max(0, rect.width() - 2 * padding_);
  int y = rect.top() + padding_;
  for (QLayoutItem* item : items_) {
    if (isHidden(item)) {
      continue;
    }
    const int height = itemHeight(item, inner);
    item->setGeometry(QRect(rect.left() + padding_, y, inner, height));
    // Spacing is added after each item, but the gap after the last item is never used. Items
    // beyond the bottom of `rect` are placed there without clipping.
    y += height + spacing_;
  }
}

}  // namespace pelmora
