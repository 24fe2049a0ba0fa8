#include "desktop/kit/TamselFocusKeeping.h"

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselScroll.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cassert>

namespace pelmora {

namespace {

// The row of `rows` that is `widget` or holds it.
QWidget* rowHolding(const std::vector<QWidget*>& rows, const QWidget* widget) {
  const auto found = std::find_if(rows.begin(), rows.end(), [widget](const QWidget* row) {
    return row != nullptr && (row == widget || row->isAncestorOf(widget));
  });
  return found != rows.end() ? *found : nullptr;
}

// The row itself when it is a stop, then the stops inside it, in reading order.
std::vector<QWidget*> stopsOf(QWidget* row) {
  std::vector<QWidget*> stops;
  if ((row->focusPolicy() & Qt::TabFocus) != 0 && row->isVisible() && row->isEnabled()) stops.push_back(row);
  for (QWidget* stop : TamselFocus::tabStops(row)) stops.push_back(stop);
  return stops;
}

// The lists of a row: the row itself first when it is one, then those inside it.
std::vector<TamselList*> listsOf(QWidget* row) {
  std::vector<TamselList*> lists;
  if (auto* list = qobject_cast<TamselList*>(row)) lists.push_back(list);
  for (TamselList* inside : row->findChildren<TamselList*>()) lists.push_back(inside);
  return lists;
}

void addReading(const QWidget& widget, QStringList& parts) {
  parts << widget.objectName();
  const auto* element = dynamic_cast<const TamselAccessible*>(&widget);
  const QString name = widget.accessibleName();
  const QString description = widget.accessibleDescription();
  parts << (name.isEmpty() && element != nullptr ? element->accessibleLabel() : name);
  parts << (description.isEmpty() && element != nullptr ? element->accessibleDescription() : description);
  if (element != nullptr) parts << element->accessibleValue();
}

}  // namespace

TamselFocusKeeping::Row::Row(std::unique_ptr<QWidget> made, QWidget* lent, QString key)
    : made_(std::move(made)), lent_(lent), key_(std::move(key)) {}

TamselFocusKeeping::Row::Row(Row&& other) noexcept = default;
TamselFocusKeeping::Row& TamselFocusKeeping::Row::operator=(Row&& other) noexcept = default;
TamselFocusKeeping::Row::~Row() = default;

TamselFocusKeeping::Row TamselFocusKeeping::Row::made(std::unique_ptr<QWidget> widget, QString key) {
  // A row with a parent would be taken for its parent's by the column.
  assert(widget != nullptr && widget->parentWidget() == nullptr);
  return Row(std::move(widget), nullptr, std::move(key));
}

TamselFocusKeeping::Row TamselFocusKeeping::Row::lent(QWidget& widget) {
  // The parent is the owner the column hands the row back to.
  assert(widget.parentWidget() != nullptr);
  return Row(nullptr, &widget, {});
}

QWidget* TamselFocusKeeping::Row::widget() const { return made_ != nullptr ? made_.get() : lent_; }

TamselFocusKeeping::TamselFocusKeeping(TamselScroll& column) : column_(&column) {}

TamselFocusKeeping::~TamselFocusKeeping() = default;

QString TamselFocusKeeping::readingOf(const QWidget& widget) {
  QStringList parts;
  addReading(widget, parts);
  for (const QWidget* inside : widget.findChildren<QWidget*>()) addReading(*inside, parts);
  return parts.join(QChar(u'\n'));
}

QString TamselFocusKeeping::keyOf(const QWidget* row) const {
  const auto found =
      std::find_if(keys_.begin(), keys_.end(), [row](const auto& keyed) { return keyed.first.data() == row; });
  return found != keys_.end() ? found->second : QString();
}

TamselFocusKeeping::Spot TamselFocusKeeping::spotOf(QWidget* row, QWidget* focus) {
  Spot spot;
  const std::vector<TamselList*> lists = listsOf(row);
  const auto list = std::find_if(lists.begin(), lists.end(),
                                 [focus](const TamselList* one) { return one == focus || one->isAncestorOf(focus); });
  if (list != lists.end()) {
    spot.list = static_cast<int>(list - lists.begin());
    spot.listRow = (*list)->currentIndex();
    return spot;
  }
  const std::vector<QWidget*> stops = stopsOf(row);
  spot.stop = static_cast<int>(std::find(stops.begin(), stops.end(), focus) - stops.begin());
  return spot;
}

void TamselFocusKeeping::giveTo(QWidget* row, const Spot& spot) {
  if (spot.list >= 0) {
    const std::vector<TamselList*> lists = listsOf(row);
    if (static_cast<std::size_t>(spot.list) < lists.size() &&
        lists[static_cast<std::size_t>(spot.list)]->focusRow(spot.listRow) != nullptr) {
      return;
    }
  }
  const std::vector<QWidget*> stops = stopsOf(row);
  if (stops.empty()) return;
  const auto at = static_cast<std::size_t>(std::max(spot.stop, 0));
  stops[std::min(at, stops.size() - 1)]->setFocus(Qt::OtherFocusReason);
}

void TamselFocusKeeping::place(std::vector<Row> rows, Keeper keeper) {
  ++placed_;
  // The window's own focus control: a question over the window leaves it in the column.
  QWidget* focus = column_->window()->focusWidget();
  const bool inColumn = focus != nullptr && column_->isAncestorOf(focus);
  QWidget* held = inColumn ? rowHolding(column_->rows(), focus) : nullptr;
  const bool stays =
      held != nullptr && std::any_of(rows.begin(), rows.end(), [held](const Row& row) { return row.widget() == held; });
  const QString heldKey = held != nullptr && !stays ? keyOf(held) : QString();
  const auto copy = heldKey.isEmpty() ? rows.end() : std::find_if(rows.begin(), rows.end(), [&heldKey](const Row& row) {
    return row.made_ != nullptr && row.key_ == heldKey;
  });

  // The copy of the row holding the keyboard, when there is one, and where in it the keyboard goes.
  QWidget* counterpart = nullptr;
  Spot spot;
  std::vector<QWidget*> widgets;
  keys_.clear();
  for (auto row = rows.begin(); row != rows.end(); ++row) {
    if (row == copy && readingOf(*held) == readingOf(*row->made_)) {
      // Reads the same: the old row stays, its copy (this render's, never shown) goes at once.
      row->made_.reset();
      widgets.push_back(held);
      keys_.emplace_back(held, heldKey);
      continue;
    }
    QWidget* widget = row->made_ != nullptr ? row->made_.release() : row->lent_;
    if (row == copy) {
      counterpart = widget;
      spot = spotOf(held, focus);
    }
    if (!row->key_.isEmpty()) keys_.emplace_back(widget, row->key_);
    widgets.push_back(widget);
  }

  const bool keptHeld = held != nullptr && std::find(widgets.begin(), widgets.end(), held) != widgets.end();
  const bool columnsKeyboard = inColumn || (keyboardWaits_ && focus == nullptr);
  keyboardWaits_ = keeper && columnsKeyboard && counterpart == nullptr && !keptHeld;
  // Let go first, so the row going away does not send the keyboard on to the next control outside
  // the column (the side menu).
  if ((counterpart != nullptr || keyboardWaits_) && focus != nullptr) focus->clearFocus();
  column_->setRows(widgets);
  if (counterpart != nullptr) giveTo(counterpart, spot);
  if (!keyboardWaits_) return;
  // Under a question the window is not active: its focus control is only remembered, and what Qt
  // gives the keyboard to as the question goes must be the keeper's already.
  if (!column_->window()->isActiveWindow()) {
    if (QWidget* taker = keeper()) taker->setFocus(Qt::OtherFocusReason);
  }
  handOver(std::move(keeper));
}

void TamselFocusKeeping::handOver(Keeper keeper) {
  // Once the new rows are laid out, and only when no newer rows have come meanwhile and the
  // keyboard has not gone elsewhere.
  QTimer::singleShot(0, &turns_, [this, keeper = std::move(keeper), turn = placed_] {
    if (turn != placed_ || column_ == nullptr) return;
    const QWidget* focus = column_->window()->focusWidget();
    if (focus != nullptr && !column_->isAncestorOf(focus)) {
      keyboardWaits_ = false;
      return;
    }
    if (QWidget* taker = keeper()) taker->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace pelmora
