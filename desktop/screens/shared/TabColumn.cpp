#include "desktop/screens/shared/TabColumn.h"

#include "desktop/kit/TamselScroll.h"

#include <utility>

namespace pelmora {

TabColumn::TabColumn(TamselScroll& scroll) : memory_(scroll), keyboard_(scroll) {}

void TabColumn::replace(const std::vector<QWidget*>& rows, bool showsList, Keeper keeper) {
  keyboard_.replace(rows, std::move(keeper), [&] { memory_.place(rows, showsList); });
}

}  // namespace pelmora
