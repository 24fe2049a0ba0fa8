#pragma once

#include <QWidget>

#include <vector>

namespace pelmora {

class ColumnLayout;

// Rows stacked in a white rounded card with a hairline between neighbours; every row as wide as
// the list. The hairlines are one-pixel layout items the list paints itself (drawn exactly as a
// divider view): lists of hundreds of rows then hold half as many widgets.
// Rows are clipped to the card's rounded outline, so a row that paints its own background never
// covers a corner, and the border is drawn over them by a thin view stacked above the rows.
class TamselList : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kRadius = 6;

  explicit TamselList(const std::vector<QWidget*>& rows, QWidget* parent = nullptr);

  ColumnLayout* stack() const { return stack_; }
  // The view that draws the border above the rows.
  QWidget* borderView() const { return border_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  ColumnLayout* stack_;
  QWidget* border_;
};

}  // namespace pelmora
