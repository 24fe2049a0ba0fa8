#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QAbstractScrollArea;

namespace pelmora {

// Rows stacked in a white rounded card with a hairline between neighbours; every row as wide as
// the list. Rows are clipped to the card's rounded outline, so a row that paints its own
// background never covers a corner, and the border is drawn over them by a thin view stacked above.
//
// A list's cost follows the rows on screen, not the rows it holds: a household's lists grow to tens
// of thousands of entries, and Qt's cost for sibling widgets grows with their count squared. The
// list knows every row's height without a widget, paints the hairlines itself, and holds row
// widgets only for the rows inside the enclosing scroll area's visible part. A row scrolled out of
// view hands its widget back to a pool, and the next row scrolled in takes it and is bound anew.
//
// From the keyboard the list is one stop: Tab enters on its current row (the first, until the
// arrows move it) and leaves on the next, Up and Down move between rows, and the row's own keys act.
class TamselList : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kRadius = 6;

  // What the list shows. Every source given to one list makes the same kind of row widget.
  struct Source {
    int count = 0;
    // A row's height, known without a widget.
    std::function<int(int index)> height;
    // A blank row widget; whichever of it and its descendants are Tab stops stay its stops.
    std::function<QWidget*()> create;
    // Shows row `index` in a widget `create` made, fresh or one that showed another row before.
    std::function<void(QWidget* row, int index)> bind;
  };

  explicit TamselList(Source source, QWidget* parent = nullptr);
  // A short list of ready-made rows, each kept as it is; rows out of view are only hidden.
  explicit TamselList(const std::vector<QWidget*>& rows, QWidget* parent = nullptr);

  // A render: the list shows the new source's rows, the rows in view are bound again at once.
  // The current row keeps its place in the list (the last row's when the list got shorter).
  void setSource(Source source);

  int count() const;
  // Where row `index` lies in the list; the hairline below it is the next pixel row.
  QRect rowRect(int index) const;
  // The row widgets now in the list, in row order: those in view and the current row.
  std::vector<QWidget*> rowWidgets() const;
  // The widget that shows row `index`, or null while the row is out of view.
  QWidget* rowWidget(int index) const;
  // Which row a widget of this list shows, or -1.
  int indexOf(const QWidget* row) const;

  // The view that draws the border above the rows.
  QWidget* borderView() const { return border_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A row widget and its Tab stops, which only the current row's widget keeps switched on.
  struct Slot {
    QWidget* widget = nullptr;
    std::vector<QPointer<QWidget>> stops;
  };

  void measure(int width) const;
  int rowHeight(int index, int width) const;
  // The part of the list inside the enclosing scroll area's viewport (all of it when there is none).
  QRect visiblePart() const;
  void watchScrollArea();
  // Gives each row in view (and the current row) a widget, returns the others to the pool.
  void placeRows();
  Slot takeSlot(int index);
  // Takes a new row widget in and records its Tab stops.
  Slot adopt(QWidget* row);
  void releaseSlot(Slot slot);
  void bindSlot(Slot& slot, int index);
  void setStopsOn(const Slot& slot, bool on) const;
  void moveCurrent(int index);
  static bool hasReachableStop(const Slot& slot);
  void preferReachableCurrent();
  void chainAfter(const Slot& previous, const Slot& next);

  Source source_;
  std::vector<Slot> fixedSlots_;  // ready-made rows, each always in its own slot; empty with a source
  QWidget* border_;
  // Row i spans [tops_[i], tops_[i + 1] - 1), the hairline under it is the pixel row after.
  mutable std::vector<int> tops_;
  mutable int measuredWidth_ = -1;
  std::map<int, Slot> shown_;
  std::vector<Slot> pool_;
  int current_ = 0;
  QPointer<QAbstractScrollArea> area_;
  bool placing_ = false;
};

}  // namespace pelmora
