#include "desktop/screens/shared/TabRows.h"

#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselScroll.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace pelmora {

TabRows::TabRows(TamselScroll& scroll) : scroll_(scroll) {
  // The scroll area turns on the document's own background when it takes it; the tab's ground
  // should show between the rows instead.
  scroll_.doc()->setAutoFillBackground(false);
}

TabRows::Keeper TabRows::currentRowOf(TamselList* list) {
  return [list = QPointer<TamselList>(list)]() -> QWidget* {
    return list != nullptr ? list->focusRow(std::max(list->currentIndex(), 0)) : nullptr;
  };
}

int TabRows::position() const { return scroll_.scroll()->verticalScrollBar()->value(); }

void TabRows::replace(const std::vector<QWidget*>& rows, bool showsList, Keeper keeper) {
  ++replaced_;
  QWidget* focus = QApplication::focusWidget();
  // A control that stays on (the list kept across a reload) keeps the keyboard as it is.
  const bool stays = focus != nullptr && std::ranges::any_of(rows, [focus](const QWidget* row) {
                       return row == focus || row->isAncestorOf(focus);
                     });
  const bool columnsKeyboard = scroll_.isAncestorOf(focus) || (keyboardWaits_ && focus == nullptr);
  keyboardWaits_ = keeper && columnsKeyboard && !stays;
  // Let go first, so the rows going away do not send the keyboard to the next control outside the
  // column (the side menu).
  if (keyboardWaits_ && focus != nullptr) focus->clearFocus();
  place(rows, showsList);
  if (keyboardWaits_) handOver(std::move(keeper));
}

void TabRows::place(const std::vector<QWidget*>& rows, bool showsList) {
  if (showingList_) {
    remembered_ = position();
  }
  scroll_.setRows(rows);
  showingList_ = showsList;
  if (showsList) {
    // The column has measured its rows by now, so the range is already the new list's; a
    // shorter list clamps the position.
    scroll_.scroll()->verticalScrollBar()->setValue(remembered_);
  }
}

void TabRows::handOver(Keeper keeper) {
  // Once the new rows are laid out, and only when no newer state has come meanwhile and the
  // keyboard has not gone elsewhere.
  QTimer::singleShot(0, &scroll_, [this, keeper = std::move(keeper), turn = replaced_] {
    if (turn != replaced_) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && !scroll_.isAncestorOf(focus)) {
      keyboardWaits_ = false;
      return;
    }
    if (QWidget* taker = keeper()) taker->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace pelmora
