#pragma once

#include <QScrollBar>

namespace pelmora {

// The kit's scroll bar: no arrows and no groove, only a thin rounded thumb in the kit's greys in a
// 12 px gutter. Under the pointer the thumb widens and a faint track appears; while dragged it
// wears the accent colour. Clicking the track pages towards the click; the wheel scrolls as usual.
class TamselScrollBar final : public QScrollBar {
  Q_OBJECT

 public:
  static constexpr int kGutter = 12;
  static constexpr int kThinThumb = 6;
  static constexpr int kWideThumb = 10;
  static constexpr int kMinimumThumb = 24;

  explicit TamselScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  bool isHovered() const { return hovered_; }
  // The thumb's rectangle at the current value and size; empty when there is nothing to scroll.
  QRectF thumbRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // Lengths along the bar's direction.
  qreal along(QPointF point) const;
  qreal length() const;
  qreal thumbLength() const;
  qreal thumbStart() const;
  bool wide() const { return hovered_ || dragging_; }

  bool hovered_ = false;
  bool dragging_ = false;
  qreal grabOffset_ = 0;
};

}  // namespace pelmora
