/*
 * Keeps the kit layouts' items in one ordered vector and owns them. Subclasses read `items_`
 * directly to measure and place, and every change to the list calls invalidate so Qt asks for a
 * new geometry.
 */
#include "desktop/kit/ItemListLayout.h"

namespace pelmora {

// Zero margins so a subclass places items from the parent's very edge unless a margin is set
// later.
ItemListLayout::ItemListLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

// Items still in the list are owned here. takeAt hands ownership back to its caller, so taken
// items are not deleted twice.
ItemListLayout::~ItemListLayout() {
  for (QLayoutItem* item : items_) {
    delete item;
  }
}

void ItemListLayout::addItem(QLayoutItem* item) {
  items_.push_back(item);
  invalidate();
}

int ItemListLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* ItemListLayout::itemAt(int index) const {
  // Out-of-range indexes give null, which is how Qt's layout code walks items until it finds the
  // end.
  return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* ItemListLayout::takeAt(int index) {
  if (index < 0 || index >= count()) {
    return nullptr;
  }
  QLayoutItem* item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  invalidate();
  return item;
}

}  // namespace pelmora
