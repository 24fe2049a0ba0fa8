#pragma once

#include <QWidget>

namespace pelmora {

// The rounded frame drawn over a map's edge: the corners outside the 6 px outline in the screens'
// grey background and a hairline along the outline. Clicks go through it to the map. Its owner
// keeps it on the map's rectangle and above it.
class MapFrame final : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kCornerRadius = 6;

  explicit MapFrame(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pelmora
