#pragma once

#include <functional>

namespace pelmora {

class TamselScroll;

// Keeps the reader's place in a tab screen's column: while a list is shown its scroll position is
// remembered, and when a list comes back after a state that replaced it for a moment (loading, an
// error) the column returns to that position instead of the top. The keyboard is not its concern
// (TamselFocusKeeping).
class ScrollMemory final {
 public:
  explicit ScrollMemory(TamselScroll& scroll);

  // Replaces the column's rows by calling `place`; `showsList` says whether the new rows are the
  // screen's content list.
  void place(const std::function<void()>& place, bool showsList);
  bool showingList() const { return showingList_; }

 private:
  int position() const;

  TamselScroll& scroll_;
  bool showingList_ = false;
  int remembered_ = 0;
};

}  // namespace pelmora
