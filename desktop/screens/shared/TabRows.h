#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace pelmora {

class TamselList;
class TamselScroll;

// Puts a tab screen's rows into its column and keeps the reader's place: while a list is shown its
// scroll position is remembered, and when a list comes back after a state that replaced it for a
// moment (loading, an error) the column returns to that position instead of the top.
//
// It keeps the keyboard too, for a screen that names a keeper with each state. The keyboard in the
// column stays with the column as one state replaces another (the spinner, "Retry", the list, the
// empty card's add button): the rows going away do not hand it to the next control outside the
// column, which a reader would speak for nothing, and the last state shown in one turn of the event
// loop takes it, so a state that lasts no longer than that (loading ends a moment before the rows
// come) never does.
class TabRows final {
 public:
  // Gives the control of the new rows that takes the keyboard, once they are laid out.
  using Keeper = std::function<QWidget*()>;

  explicit TabRows(TamselScroll& scroll);

  // The keeper of a list: its current row, or the first when none is current yet.
  static Keeper currentRowOf(TamselList* list);

  // `showsList` says whether the new rows are the screen's content list.
  void replace(const std::vector<QWidget*>& rows, bool showsList, Keeper keeper = {});
  bool showingList() const { return showingList_; }

 private:
  int position() const;
  void place(const std::vector<QWidget*>& rows, bool showsList);
  void handOver(Keeper keeper);

  TamselScroll& scroll_;
  bool showingList_ = false;
  int remembered_ = 0;
  // The keyboard was in the column when its rows were last replaced and waits there for a keeper.
  bool keyboardWaits_ = false;
  // Replacements so far: only the newest one's keeper takes the keyboard.
  int replaced_ = 0;
};

}  // namespace pelmora
