#pragma once

#include <vector>

class QWidget;

namespace pelmora {

class TamselScroll;

// Puts a tab screen's rows into its column and keeps the reader's place: while a list is shown its
// scroll position is remembered, and when a list comes back after a state that replaced it for a
// moment (loading, an error) the column returns to that position instead of the top. A control of
// the old rows holding the keyboard keeps it, or hands it to its namesake among the new rows
// (TamselFocusKeeping).
class ScrollMemory final {
 public:
  explicit ScrollMemory(TamselScroll& scroll);

  // `showsList` says whether the new rows are the screen's content list.
  void place(const std::vector<QWidget*>& rows, bool showsList);
  bool showingList() const { return showingList_; }

 private:
  int position() const;

  TamselScroll& scroll_;
  bool showingList_ = false;
  int remembered_ = 0;
};

}  // namespace pelmora
