#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QDialog;

namespace pelmora {

class TamselList;

// Whether no control has the keyboard: a screen or a page holds it only so that the next Tab
// starts somewhere, or nothing holds it at all.
bool focusIsNowhere(const QWidget* focus);

// Where the keyboard goes when a page or a question closes: back to the control that opened it.
// When that control was a row of a list and the row is gone, to the row now in its place, else to
// the list's current row; when the list is gone too, to the first control of the nearest part of the
// screen still shown.
//
// A screen often renders again just after (a save reloads its list, which gives way to a spinner
// meanwhile), so the return stays pending: whenever the keyboard falls to nowhere, or a better place
// than the one it holds comes back into view, it goes to the best place there is. It gives up at the
// user's next key or mouse press, when the keyboard goes to another control, and when the next
// return begins: one return is pending at a time.
class FocusReturn final : public QObject {
  Q_OBJECT

 public:
  // Where the keyboard was: the control, and when it lies in a list, the list and the row.
  struct Mark {
    QPointer<QWidget> control;
    QPointer<TamselList> list;
    int row = -1;
    // The control's ancestors, nearest first, up to its window (excluded).
    std::vector<QPointer<QWidget>> ancestors;
  };

  // The control that has the keyboard in the active window now, or nothing.
  static Mark mark();
  // Sends the keyboard back as `mark` says (nothing for an empty mark), and keeps at it as above.
  static void giveBack(const Mark& mark);
  // Drops the return now pending, if any: a new page or question takes the keyboard.
  static void cancelPending();
  // Whether a return is under way: a screen that would place the keyboard itself leaves it be.
  static bool hasPending();

  // Opens a question (window-modal, see TamselAlert) that sends the keyboard back as a page does
  // once it is answered, unless the answer itself closed a page and so began a return of its own.
  static void openQuestion(QDialog* question);

  ~FocusReturn() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit FocusReturn(Mark mark);

  // The best place shown now and its rank (0 the control itself, lower is better), or null.
  QWidget* bestPlace(int* rank) const;
  bool isPending() const;
  // Whether the list the keyboard was in may still come back (it is hidden while it loads), so a
  // place outside it is not taken yet.
  bool waitsForList() const;
  void placeNow();
  void schedulePlace();
  void focusChanged(QWidget* now);

  static constexpr int kListWaitMs = 1500;

  Mark mark_;
  QElapsedTimer since_;
  QPointer<QWidget> placed_;
  int placedRank_ = -1;
  bool scheduled_ = false;
};

}  // namespace pelmora
