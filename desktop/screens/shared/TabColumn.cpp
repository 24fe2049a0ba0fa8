/*
 * Joins ScrollMemory and TamselFocusKeeping over one scroll column. replace nests the keyboard's
 * placing inside the memory's place call, so the scroll position is saved before the rows change.
 */
#include "desktop/screens/shared/TabColumn.h"

#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselScroll.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace pelmora {

TabColumn::TabColumn(TamselScroll& scroll) : memory_(scroll), keyboard_(scroll) {}

TabColumn::Keeper TabColumn::currentRowOf(TamselList* list) {
  return [list = QPointer<TamselList>(list)]() -> QWidget* {
    // A current index below zero means none is current yet and clamps to row 0. A destroyed list
    // gives no row.
    return list != nullptr ? list->focusRow(std::max(list->currentIndex(), 0)) : nullptr;
  };
}

void TabColumn::replace(std::vector<Row> rows, bool showsList, Keeper keeper) {
  memory_.place([&] { keyboard_.place(std::move(rows), std::move(keeper)); }, showsList);
}

}  // namespace pelmora
