/*
 * Moves the keyboard after a row deleted from the keyboard. asked() records the row and the row
 * count at that moment. rendered() acts once a later render shows fewer rows than that count, and
 * clears the row first, so it moves the keyboard at most once per ask.
 */
#include "desktop/screens/shared/RowDeletion.h"

#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselList.h"
#include "desktop/screens/shared/FocusReturn.h"

#include <QApplication>

#include <algorithm>

namespace pelmora {

void RowDeletion::rendered(TamselList* list, std::size_t rows, QWidget* fallback) {
  rows_ = rows;
  // Nothing waits, or the list is not shorter yet: asked at 5 rows, a loading render still at 5
  // leaves the row waiting for the next render.
  if (row_ < 0 || rows_ >= rowsAtAsk_) return;
  const int row = row_;
  row_ = -1;
  QWidget* focus = QApplication::focusWidget();
  const bool inList = list != nullptr && list->isAncestorOf(focus);
  const bool around = focus != nullptr && list != nullptr && focus->isAncestorOf(list);
  // The keyboard sits on a control outside the list and its surroundings, so it stays there unless
  // focusIsNowhere holds for it.
  if (!inList && !around && !focusIsNowhere(focus)) return;
  QWidget* target = fallback;
  if (list != nullptr && list->isVisible() && list->count() > 0) {
    // Clamped to the new last row: deleting row 4 of 5 leaves 4 rows, so row 3 takes the keyboard.
    QWidget* rowWidget = list->rowWidget(std::min(row, list->count() - 1));
    const std::vector<QWidget*> stops = TamselFocus::tabStops(list);
    if (rowWidget != nullptr) {
      target = rowWidget;
    } else if (!stops.empty()) {
      target = stops.front();
    }
  }
  if (target != nullptr && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
}

}  // namespace pelmora
