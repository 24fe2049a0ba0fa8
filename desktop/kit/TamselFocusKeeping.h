#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace pelmora {

class TamselScroll;

// The one keeper of the keyboard in a column of rows that a screen replaces on every render (a
// TamselScroll's). Left to Qt, the row holding the keyboard would go and the keyboard would pass on
// to the next control, which a screen reader speaks for nothing. Where it goes instead is decided
// here alone, in this order:
// 1. The row holding the keyboard is in the new rows (a lent row listed again): it keeps it.
// 2. It was made with a key, and the new rows hold a made row of that key (its copy):
//    - a copy that reads the same (the same texts for a reader) is let go unshown and the old row
//      stays in its place: nothing is spoken;
//    - otherwise its counterpart in the copy takes the keyboard: the row of the same index when it
//      was in a list of the row, else the stop at the same place in the row's Tab order. A key
//      names a row whose copies have the same stops in the same order.
// 3. A keeper came with the rows: it gives the control that takes the keyboard once the rows are
//    laid out, in the next turn of the event loop. Only the last rows placed in one turn hand it
//    over (a state that lasts no longer than that, loading that ends a moment before the rows come,
//    never takes it), and only while the keyboard stays in the column or nowhere.
// 4. Otherwise the keyboard goes where Qt sends it.
// The keyboard "in the column" is the window's own focus control, so a question open over the
// window does not take it out: the column keeps it for when the question goes, the keeper's control
// taking it at once then. Where the keyboard
// goes when a page or question closes is FocusReturn's, and inside a list TamselListFocus's.
class TamselFocusKeeping final {
 public:
  // Gives the control of the new rows that takes the keyboard.
  using Keeper = std::function<QWidget*()>;

  // One row of a render, and who owns it.
  class Row {
   public:
    // Made by this render: the column owns it from here on, and deletes it when a later render
    // leaves it out (or keeps its older copy instead, see above). `key` names what it shows; a row
    // that can never hold the keyboard needs none.
    static Row made(std::unique_ptr<QWidget> widget, QString key = {});
    // The caller's own widget, which has a parent (its owner): shown while the rows list it, handed
    // back hidden when they leave it out, never deleted by the column.
    static Row lent(QWidget& widget);

    Row(Row&& other) noexcept;
    Row& operator=(Row&& other) noexcept;
    ~Row();

    QWidget* widget() const;

   private:
    friend class TamselFocusKeeping;
    Row(std::unique_ptr<QWidget> made, QWidget* lent, QString key);

    std::unique_ptr<QWidget> made_;
    QWidget* lent_ = nullptr;
    QString key_;
  };

  explicit TamselFocusKeeping(TamselScroll& column);
  TamselFocusKeeping(const TamselFocusKeeping&) = delete;
  TamselFocusKeeping& operator=(const TamselFocusKeeping&) = delete;
  ~TamselFocusKeeping();

  // Replaces the column's rows with `rows`, in order, keeping the keyboard as above.
  void place(std::vector<Row> rows, Keeper keeper = {});

  // What a reader hears of `widget` and everything inside it, in order: a row that reads the same
  // is the same to a reader.
  static QString readingOf(const QWidget& widget);

 private:
  // Where the keyboard is inside the row that holds it.
  struct Spot {
    // The list of the row it is in (the row itself first, then those inside it), and its row.
    int list = -1;
    int listRow = -1;
    // Else its place among the row's stops.
    int stop = -1;
  };

  QString keyOf(const QWidget* row) const;
  static Spot spotOf(QWidget* row, QWidget* focus);
  static void giveTo(QWidget* row, const Spot& spot);
  void handOver(Keeper keeper);

  QPointer<TamselScroll> column_;
  // The made rows now shown that carry a key, with their keys.
  std::vector<std::pair<QPointer<QWidget>, QString>> keys_;
  // The keyboard was in the column when its rows were last placed and waits there for a keeper.
  bool keyboardWaits_ = false;
  // Placements so far: only the newest one's keeper takes the keyboard.
  int placed_ = 0;
  // The context of the hand-over posted to the event loop: it goes with this object, and the posted
  // call with it, so a hand-over never reaches a keeper (or a column) that is gone.
  QObject turns_;
};

}  // namespace pelmora
