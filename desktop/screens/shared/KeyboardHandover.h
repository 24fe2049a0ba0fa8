#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace pelmora {

class TamselList;

// Keeps the keyboard in a column whose rows are replaced, for a screen that names a keeper with
// each state. The keyboard in the column stays with the column as one state replaces another (the
// spinner, "Retry", the list, the empty card's add button): the rows going away do not hand it to
// the next control outside the column, which a reader would speak for nothing, and the last state
// shown in one turn of the event loop takes it, so a state that lasts no longer than that (loading
// ends a moment before the rows come) never does.
class KeyboardHandover final {
 public:
  // Gives the control of the new rows that takes the keyboard, once they are laid out.
  using Keeper = std::function<QWidget*()>;

  explicit KeyboardHandover(QWidget& column);
  KeyboardHandover(const KeyboardHandover&) = delete;
  KeyboardHandover& operator=(const KeyboardHandover&) = delete;

  // The keeper of a list: its current row, or the first when none is current yet.
  static Keeper currentRowOf(TamselList* list);

  // Replaces the column's rows with `rows` by calling `place`, and gives the keyboard to `keeper`
  // when the column had it. Without a keeper the keyboard is left to go where Qt sends it.
  void replace(const std::vector<QWidget*>& rows, Keeper keeper, const std::function<void()>& place);

 private:
  void handOver(Keeper keeper);

  QPointer<QWidget> column_;
  // The keyboard was in the column when its rows were last replaced and waits there for a keeper.
  bool keyboardWaits_ = false;
  // Replacements so far: only the newest one's keeper takes the keyboard.
  int replaced_ = 0;
  // The context of the hand-over posted to the event loop: it goes with this object, and the posted
  // call with it, so a hand-over never reaches a handover (or a column) that is gone.
  QObject turns_;
};

}  // namespace pelmora
