#pragma once

#include "desktop/kit/ItemListLayout.h"

#include <vector>

namespace pelmora {

// A horizontal row of items at their natural sizes, centred vertically, with a spacing that may be
// negative: neighbours then overlap and the later one is drawn on top. Qt's box layouts replace a
// negative spacing with the style's default, which is why the kit has this one.
class OverlapRowLayout final : public ItemListLayout {
  Q_OBJECT

 public:
  OverlapRowLayout(QWidget* parent, int spacing);

  QSize sizeHint() const override;
  QSize minimumSize() const override { return sizeHint(); }
  Qt::Orientations expandingDirections() const override { return {}; }
  void setGeometry(const QRect& rect) override;

  int overlapSpacing() const { return spacing_; }

 private:
  int spacing_;
};

}  // namespace pelmora
