#include "desktop/screens/shared/KeyboardHandover.h"

#include "desktop/kit/TamselList.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace pelmora {

KeyboardHandover::KeyboardHandover(QWidget& column) : column_(&column) {}

KeyboardHandover::Keeper KeyboardHandover::currentRowOf(TamselList* list) {
  return [list = QPointer<TamselList>(list)]() -> QWidget* {
    return list != nullptr ? list->focusRow(std::max(list->currentIndex(), 0)) : nullptr;
  };
}

void KeyboardHandover::replace(const std::vector<QWidget*>& rows, Keeper keeper, const std::function<void()>& place) {
  ++replaced_;
  QWidget* focus = QApplication::focusWidget();
  // A control that stays on (the list kept across a reload) keeps the keyboard as it is.
  const bool stays = focus != nullptr && std::ranges::any_of(rows, [focus](const QWidget* row) {
                       return row == focus || row->isAncestorOf(focus);
                     });
  const bool columnsKeyboard =
      (column_ != nullptr && column_->isAncestorOf(focus)) || (keyboardWaits_ && focus == nullptr);
  keyboardWaits_ = keeper && columnsKeyboard && !stays;
  // Let go first, so the rows going away do not send the keyboard to the next control outside the
  // column (the side menu).
  if (keyboardWaits_ && focus != nullptr) focus->clearFocus();
  place();
  if (keyboardWaits_) handOver(std::move(keeper));
}

void KeyboardHandover::handOver(Keeper keeper) {
  // Once the new rows are laid out, and only when no newer state has come meanwhile and the
  // keyboard has not gone elsewhere.
  QTimer::singleShot(0, &turns_, [this, keeper = std::move(keeper), turn = replaced_] {
    if (turn != replaced_ || column_ == nullptr) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && !column_->isAncestorOf(focus)) {
      keyboardWaits_ = false;
      return;
    }
    if (QWidget* taker = keeper()) taker->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace pelmora
