#pragma once

#include <QObject>
#include <QPointer>

#include <unordered_map>
#include <vector>

class QKeyEvent;
class QRect;
class QWidget;

namespace pelmora {

// The keyboard's way through a list's rows. The list is one Tab stop: only the current row's stops
// (the row and those of its descendants that take Tab) are switched on, so Tab enters on the current
// row and leaves after it. Up and Down move to the row above or below, PageUp and PageDown by a
// page of the visible part, Home and End (with Ctrl or without) to the first and the last row; the
// keyboard lands on the same stop of the new row (from one row's check box to the next one's) and
// the enclosing scroll area follows. Focus that reaches a row some other way (a click into a field
// in it, a program) makes that row current.
class TamselListFocus final : public QObject {
  Q_OBJECT

 public:
  // What the keyboard's way needs of the list it serves (TamselList gives it).
  class Rows {
   public:
    virtual int count() const = 0;
    virtual QRect rowRect(int index) const = 0;
    virtual std::vector<QWidget*> rowWidgets() const = 0;
    virtual QWidget* rowWidget(int index) const = 0;
    virtual int indexOf(const QWidget* row) const = 0;
    virtual QWidget* placeRow(int index) = 0;
    virtual int pageHeight() const = 0;
    virtual int rowAt(int y) const = 0;
    virtual void scrollToRow(int index) = 0;

   protected:
    ~Rows() = default;
  };

  // A child of `owner` (the list itself) that keeps the keyboard's way through `rows`.
  TamselListFocus(QObject& owner, Rows& rows);

  int current() const { return current_; }
  // Makes row `index` current: its stops are the list's.
  void setCurrent(int index) { moveCurrent(index); }
  // The row's first stop that is shown and enabled, or null (for a null row too).
  QWidget* reachableStop(const QWidget* row) const;

  // Called by the list: a new row widget came in; a widget now shows row `index`.
  void adopt(QWidget* row);
  void bound(QWidget* row, int index);
  // A row widget is going away.
  void forget(const QWidget* row) { stops_.erase(row); }
  // The list now holds `count` rows: the current row keeps its place, or becomes the last one.
  void fitCount(int count);
  // A row may have no stop of its own (a member row without its button): Tab must still reach the
  // list, so another row in view that has one becomes current.
  void preferReachableCurrent();
  // The list's keys, from a row that has the focus; false for any other key, which goes on.
  bool keyPress(QKeyEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Stops = std::vector<QPointer<QWidget>>;

  // Where a key takes the keyboard from row `from`, or -1 for a key that is not the list's.
  int target(const QKeyEvent* event, int from) const;
  void moveCurrent(int index);
  const Stops& stopsOf(const QWidget* row) const;
  void setStopsOn(const QWidget* row, bool on) const;
  void chainAfter(const QWidget* previous, const QWidget* next) const;

  Rows& list_;
  int current_ = 0;
  std::unordered_map<const QWidget*, Stops> stops_;
};

}  // namespace pelmora
