#pragma once

#include "desktop/screens/shared/KeyboardHandover.h"
#include "desktop/screens/shared/ScrollMemory.h"

#include <vector>

class QWidget;

namespace pelmora {

class TamselScroll;

// A tab screen's column of rows, one state at a time (a spinner, an error, the list, an empty
// card): replacing them keeps the list's scroll place (ScrollMemory) and the keyboard in the column
// (KeyboardHandover).
class TabColumn final {
 public:
  using Keeper = KeyboardHandover::Keeper;

  explicit TabColumn(TamselScroll& scroll);

  static Keeper currentRowOf(TamselList* list) { return KeyboardHandover::currentRowOf(list); }

  // `showsList` says whether the new rows are the screen's content list; `keeper` gives the control
  // of the new rows that takes the keyboard when the column had it.
  void replace(const std::vector<QWidget*>& rows, bool showsList, Keeper keeper = {});
  bool showingList() const { return memory_.showingList(); }

 private:
  ScrollMemory memory_;
  KeyboardHandover keyboard_;
};

}  // namespace pelmora
