#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselListFocus.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <typeindex>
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
// view hands its widget back to a pool, and the next row of its kind scrolled in takes it and is
// bound anew.
//
// From the keyboard the list is one stop (see TamselListFocus): Tab enters on its current row and
// leaves on the next stop after the list, the arrows and page keys move between rows. A screen
// reader finds a list of all the rows in row order, the row widgets where they are and an empty
// item for each row out of view, so it tells how many rows there are and where the keyboard is.
class TamselList : public QWidget, public TamselAccessible, public TamselListFocus::Rows {
  Q_OBJECT

 public:
  static constexpr qreal kRadius = 6;

  // What the list shows.
  struct Source {
    int count = 0;
    // A row's height at the list's width, known without a widget.
    std::function<int(int index, int width)> height;
    // Whether the heights change with the width (rows that wrap): the list measures them again then.
    bool heightFollowsWidth = false;
    // Rows of one kind share widgets: a widget made for one may show any other row of its kind.
    // Unset, every row is of one kind.
    std::function<int(int index)> kind;
    // A blank widget for row `index`'s kind; whichever of it and its descendants are Tab stops stay
    // its stops.
    std::function<QWidget*(int index)> create;
    // Shows row `index` in a widget made for its kind, fresh or one that showed another row before.
    std::function<void(QWidget* row, int index)> bind;
    // The type of every widget `create` makes. A new source of the same type may show its rows in
    // the widgets of the one before; any other drops them. Unset, no widget outlives its source.
    std::optional<std::type_index> rowType;
    // Which entry row `index` shows (its id, say). A widget bound to another entry than it showed
    // cancels the presses of its controls first: a double click whose first press removed the
    // entry never acts on the one that took its place. A widget shown again for the same entry
    // keeps them, so each press of a double click on a check box counts. Unset, every bind shows
    // another entry.
    std::function<QString(int index)> entry;
  };

  // A source of rows that are all widgets of type `Row` and all as tall as `height` says.
  template <typename Row>
  static Source rows(int count, std::function<int(int index)> height, std::function<Row*()> create,
                     std::function<void(Row& row, int index)> bind) {
    return Source{count,
                  [height = std::move(height)](int index, int /*width*/) { return height(index); },
                  false,
                  {},
                  [create = std::move(create)](int /*index*/) -> QWidget* { return create(); },
                  [bind = std::move(bind)](QWidget* row, int index) { bind(*static_cast<Row*>(row), index); },
                  std::type_index(typeid(Row)),
                  {}};
  }

  // A short list of ready-made rows, each kept as it is and as tall as it asks for at the list's
  // width; a row out of view is only hidden. The list owns the rows (those never shown included).
  static Source fixedRows(const std::vector<QWidget*>& rows);

  explicit TamselList(Source source, QWidget* parent = nullptr);
  explicit TamselList(const std::vector<QWidget*>& rows, QWidget* parent = nullptr);

  // A render: the list shows the new source's rows, the rows in view are bound again at once.
  // The current row keeps its place in the list (the last row's when the list got shorter).
  void setSource(Source source);
  // A screen's list across renders: made with the first source, owned by `owner` and hidden until a
  // layout takes it in; given each later source.
  static TamselList* keep(QPointer<TamselList>& list, Source source, QWidget* owner);

  int count() const override;
  // Where row `index` lies in the list; the hairline below it is the next pixel row.
  QRect rowRect(int index) const override;
  // The row widgets now in the list, in row order: those in view and the current row.
  std::vector<QWidget*> rowWidgets() const override;
  // The widget that shows row `index`, or null while the row is out of view.
  QWidget* rowWidget(int index) const override;
  // Which row a widget of this list shows, or -1.
  int indexOf(const QWidget* row) const override;
  // The row the keyboard is on, or enters on with Tab.
  int currentIndex() const;
  // The stop the keyboard takes on row `index`: the first of the row's stops that is shown and
  // enabled, or null when the row has none or no widget now.
  QWidget* rowStop(int index) const;
  // Makes row `index` (the last one past the end) current, scrolls it into view and gives its stop
  // the keyboard; returns that stop, or null when the list has no rows or the row no stop.
  QWidget* focusRow(int index);

  // For the keyboard's way through the rows (TamselListFocus).
  // Gives row `index` a widget now, in view or not.
  QWidget* placeRow(int index) override;
  // How much of the list the enclosing scroll area shows at once (all of it when there is none).
  int pageHeight() const override;
  // The row that holds the list's pixel row `y`, clamped to the rows there are.
  int rowAt(int y) const override;
  // Scrolls the enclosing scroll area until row `index` is in view.
  void scrollToRow(int index) override;

  // The view that draws the border above the rows.
  QWidget* borderView() const { return border_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::List; }
  QString accessibleLabel() const override { return label_; }
  // What a screen reader calls the list (its heading); given when asked, never sent as a change.
  void setLabel(const QString& label) { label_ = label; }
  // A reader sees every row, in view or not: it counts the list's rows and finds a row's position.
  std::optional<int> accessibleEntryCount() const override { return count(); }
  QWidget* accessibleEntryWidget(int index) const override { return rowWidget(index); }
  int accessibleEntryIndex(const QWidget* widget) const override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A row widget in view, and the kind it was made for.
  struct Shown {
    QWidget* widget = nullptr;
    int kind = 0;
  };

  void measure(int width) const;
  int kindOf(int index) const;
  // The part of the list inside the enclosing scroll area's viewport (all of it when there is none).
  QRect visiblePart() const;
  void watchScrollArea();
  // Gives each row in view (and the current row) a widget, returns the others to the pool.
  void placeRows();
  QWidget* take(int index, int kind);
  // Shows row `index` in `row` (see Source::entry).
  void bind(QWidget* row, int index);
  void release(Shown shown);
  // Deletes every row widget, shown or spare: a source of another type cannot use them.
  void dropRows();

  Source source_;
  QWidget* border_;
  TamselListFocus* focus_;
  // Row i spans [tops_[i], tops_[i + 1] - 1), the hairline under it is the pixel row after.
  mutable std::vector<int> tops_;
  mutable int measuredWidth_ = -1;
  std::map<int, Shown> shown_;
  // Spare widgets by the kind they were made for.
  std::map<int, std::vector<QWidget*>> pool_;
  QPointer<QAbstractScrollArea> area_;
  bool placing_ = false;
  QString label_;
};

}  // namespace pelmora
