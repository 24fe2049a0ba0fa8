#pragma once

#include "desktop/kit/TamselFocusKeeping.h"
#include "desktop/screens/shared/ScrollMemory.h"

#include <vector>

namespace pelmora {

class TamselList;
class TamselScroll;

// A tab screen's column of rows, one state at a time (a spinner, an error, the list, an empty
// card): replacing them keeps the list's scroll place (ScrollMemory) and the keyboard in the column
// (TamselFocusKeeping, its one keeper).
class TabColumn final {
 public:
  using Row = TamselFocusKeeping::Row;
  using Keeper = TamselFocusKeeping::Keeper;

  explicit TabColumn(TamselScroll& scroll);

  // The keeper of a list: its current row, or the first when none is current yet.
  static Keeper currentRowOf(TamselList* list);

  // `showsList` says whether the new rows are the screen's content list; `keeper` gives the control
  // of the new rows that takes the keyboard when the column had it and the row that had it is gone.
  void replace(std::vector<Row> rows, bool showsList, Keeper keeper = {});
  bool showingList() const { return memory_.showingList(); }

 private:
  ScrollMemory memory_;
  TamselFocusKeeping keyboard_;
};

}  // namespace pelmora
