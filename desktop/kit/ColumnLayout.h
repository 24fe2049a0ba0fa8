#pragma once

#include "desktop/kit/ItemListLayout.h"

#include <vector>

namespace pelmora {

// A vertical stack whose every item is exactly as wide as the column inside the margins and as
// tall as it asks to be (its height for that width when it has one). Items never stretch
// vertically; spare height stays below the last item.
class ColumnLayout final : public ItemListLayout {
  Q_OBJECT

 public:
  ColumnLayout(QWidget* parent, int padding, int spacing);

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void invalidate() override;
  void setGeometry(const QRect& rect) override;

  int padding() const { return padding_; }
  int columnSpacing() const { return spacing_; }

 private:
  static int itemHeight(QLayoutItem* item, int width);

  int padding_;
  int spacing_;
  mutable int cachedWidth_ = -1;
  mutable int cachedHeight_ = 0;
};

}  // namespace pelmora
