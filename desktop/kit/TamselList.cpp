#include "desktop/kit/TamselList.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselDecoration.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselPaint.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace pelmora {

namespace {

constexpr int kDivider = 1;
const char* const kStopPolicy = "pelmora.listStopPolicy";

// The rounded rectangle as a region: a cross of two rectangles and a disc in each corner. Built
// from small pieces, it costs the same for a list of five rows as for fifty thousand.
QRegion roundedRegion(const QRect& r, int radius) {
  if (r.width() < 2 * radius || r.height() < 2 * radius) {
    return QRegion(r);
  }
  const int d = 2 * radius;
  QRegion region(r.adjusted(radius, 0, -radius, 0));
  region += r.adjusted(0, radius, 0, -radius);
  for (const QPoint& corner : {r.topLeft(), QPoint(r.right() + 1 - d, r.top()), QPoint(r.left(), r.bottom() + 1 - d),
                               QPoint(r.right() + 1 - d, r.bottom() + 1 - d)}) {
    region += QRegion(QRect(corner, QSize(d, d)), QRegion::Ellipse);
  }
  return region;
}

void paintBorder(QPainter& painter, const QRect& bounds) {
  TamselPaint::panel(painter, QRectF(bounds), TamselList::kRadius, TamselShade::clear(), Tamsel::line());
}

// A row's Tab stops: the row and its descendants that take focus from the keyboard. Each keeps
// its own policy to come back to when the list switches it off.
std::vector<QPointer<QWidget>> stopsOf(QWidget* row) {
  std::vector<QPointer<QWidget>> stops;
  auto consider = [&stops](QWidget* widget) {
    if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr) {
      widget->setProperty(kStopPolicy, static_cast<int>(widget->focusPolicy()));
      stops.emplace_back(widget);
    }
  };
  consider(row);
  for (QWidget* child : row->findChildren<QWidget*>()) {
    consider(child);
  }
  return stops;
}

}  // namespace

TamselList::TamselList(Source source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), border_(new TamselDecoration(&paintBorder, this)) {
  placeRows();
}

TamselList::TamselList(const std::vector<QWidget*>& rows, QWidget* parent)
    : QWidget(parent), border_(new TamselDecoration(&paintBorder, this)) {
  for (QWidget* row : rows) {
    if (row != nullptr) {
      fixedSlots_.push_back(adopt(row));
      row->hide();
    }
  }
  source_.count = static_cast<int>(fixedSlots_.size());
  placeRows();
}

int TamselList::count() const { return source_.count; }

int TamselList::rowHeight(int index, int width) const {
  if (fixedSlots_.empty()) {
    return source_.height(index);
  }
  QWidget* row = fixedSlots_[static_cast<std::size_t>(index)].widget;
  const int wanted = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
  return std::clamp(wanted, row->minimumHeight(), std::max(row->minimumHeight(), row->maximumHeight()));
}

void TamselList::measure(int width) const {
  // A source's rows are as tall at any width; ready-made rows may wrap.
  const int key = fixedSlots_.empty() ? 0 : width;
  if (measuredWidth_ == key && tops_.size() == static_cast<std::size_t>(count()) + 1) {
    return;
  }
  tops_.assign(static_cast<std::size_t>(count()) + 1, 0);
  for (int i = 0; i < count(); ++i) {
    tops_[static_cast<std::size_t>(i) + 1] = tops_[static_cast<std::size_t>(i)] + rowHeight(i, width) + kDivider;
  }
  measuredWidth_ = key;
}

int TamselList::heightForWidth(int width) const {
  measure(width);
  return count() == 0 ? 0 : tops_.back() - kDivider;
}

QSize TamselList::sizeHint() const {
  int width = 0;
  for (const auto& [index, slot] : shown_) {
    width = std::max(width, slot.widget->sizeHint().width());
  }
  return QSize(width, heightForWidth(this->width()));
}

QSize TamselList::minimumSizeHint() const { return QSize(0, 0); }

QRect TamselList::rowRect(int index) const {
  if (index < 0 || index >= count()) {
    return {};
  }
  measure(width());
  const auto i = static_cast<std::size_t>(index);
  return QRect(0, tops_[i], width(), tops_[i + 1] - tops_[i] - kDivider);
}

std::vector<QWidget*> TamselList::rowWidgets() const {
  std::vector<QWidget*> result;
  result.reserve(shown_.size());
  for (const auto& [index, slot] : shown_) {
    result.push_back(slot.widget);
  }
  return result;
}

QWidget* TamselList::rowWidget(int index) const {
  const auto found = shown_.find(index);
  return found != shown_.end() ? found->second.widget : nullptr;
}

int TamselList::indexOf(const QWidget* row) const {
  for (const auto& [index, slot] : shown_) {
    if (slot.widget == row || (row != nullptr && slot.widget->isAncestorOf(row))) {
      return index;
    }
  }
  return -1;
}

void TamselList::setSource(Source source) {
  source_ = std::move(source);
  measuredWidth_ = -1;
  const int n = count();
  if (n > 0 && current_ >= n) {
    moveCurrent(n - 1);
  }
  for (auto& [index, slot] : shown_) {
    if (index < n) {
      bindSlot(slot, index);
    }
  }
  if (n == 0) {
    current_ = 0;
  }
  updateGeometry();
  placeRows();
  update();
}

QRect TamselList::visiblePart() const {
  if (area_ == nullptr || !area_->viewport()->isAncestorOf(this)) {
    return rect();
  }
  const QWidget* viewport = area_->viewport();
  return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(rect());
}

void TamselList::watchScrollArea() {
  QAbstractScrollArea* area = nullptr;
  for (QWidget* up = parentWidget(); up != nullptr && area == nullptr; up = up->parentWidget()) {
    area = qobject_cast<QAbstractScrollArea*>(up);
  }
  if (area == area_) {
    return;
  }
  if (area_ != nullptr) {
    disconnect(area_->verticalScrollBar(), nullptr, this, nullptr);
    disconnect(area_->horizontalScrollBar(), nullptr, this, nullptr);
    area_->viewport()->removeEventFilter(this);
  }
  area_ = area;
  if (area_ == nullptr) {
    return;
  }
  // Connected after the area's own: by then the content has moved.
  connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, &TamselList::placeRows);
  connect(area_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TamselList::placeRows);
  area_->viewport()->installEventFilter(this);
}

void TamselList::placeRows() {
  if (placing_) {
    return;
  }
  placing_ = true;
  const int n = count();
  measure(width());
  int first = 0;
  int last = -1;
  const QRect part = visiblePart();
  if (n > 0 && !part.isEmpty()) {
    auto rowAt = [this, n](int y) {
      const auto above = std::upper_bound(tops_.begin(), tops_.end(), y);
      return std::clamp(static_cast<int>(above - tops_.begin()) - 1, 0, n - 1);
    };
    first = rowAt(part.top());
    last = rowAt(part.bottom());
  }
  current_ = std::clamp(current_, 0, std::max(0, n - 1));
  auto wanted = [&](int index) { return index < n && ((index >= first && index <= last) || index == current_); };
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (wanted(it->first)) {
      ++it;
      continue;
    }
    releaseSlot(std::move(it->second));
    it = shown_.erase(it);
  }
  bool added = false;
  auto ensure = [&](int index) {
    if (shown_.count(index) == 0) {
      shown_.emplace(index, takeSlot(index));
      added = true;
    }
  };
  for (int i = first; i <= last; ++i) {
    ensure(i);
  }
  if (n > 0) {
    ensure(current_);
  }
  for (const auto& [index, slot] : shown_) {
    slot.widget->setGeometry(rowRect(index));
    slot.widget->show();
  }
  if (added) {
    border_->raise();
  }
  preferReachableCurrent();
  placing_ = false;
}

bool TamselList::hasReachableStop(const Slot& slot) {
  return std::any_of(slot.stops.begin(), slot.stops.end(), [&slot](const QPointer<QWidget>& stop) {
    return stop != nullptr && stop->isVisibleTo(slot.widget) && stop->isEnabled();
  });
}

void TamselList::preferReachableCurrent() {
  // A row may have no stop of its own (a member row without its button): Tab must still reach the
  // list, so another row in view that has one becomes current.
  const auto current = shown_.find(current_);
  if (current == shown_.end() || hasReachableStop(current->second)) {
    return;
  }
  for (const auto& [index, slot] : shown_) {
    if (index != current_ && hasReachableStop(slot)) {
      moveCurrent(index);
      return;
    }
  }
}

TamselList::Slot TamselList::takeSlot(int index) {
  Slot slot;
  if (!fixedSlots_.empty()) {
    slot = fixedSlots_[static_cast<std::size_t>(index)];
  } else if (!pool_.empty()) {
    slot = std::move(pool_.back());
    pool_.pop_back();
  } else {
    slot = adopt(source_.create());
  }
  bindSlot(slot, index);
  return slot;
}

TamselList::Slot TamselList::adopt(QWidget* row) {
  Slot slot;
  slot.widget = row;
  row->setParent(this);
  slot.stops = stopsOf(row);
  for (const auto& stop : slot.stops) {
    stop->installEventFilter(this);
  }
  return slot;
}

void TamselList::bindSlot(Slot& slot, int index) {
  if (fixedSlots_.empty()) {
    source_.bind(slot.widget, index);
  }
  setStopsOn(slot, index == current_);
}

void TamselList::releaseSlot(Slot slot) {
  slot.widget->hide();
  if (fixedSlots_.empty()) {
    pool_.push_back(std::move(slot));
  }
}

void TamselList::setStopsOn(const Slot& slot, bool on) const {
  for (const auto& stop : slot.stops) {
    if (stop != nullptr) {
      stop->setFocusPolicy(on ? static_cast<Qt::FocusPolicy>(stop->property(kStopPolicy).toInt()) : Qt::NoFocus);
    }
  }
}

void TamselList::chainAfter(const Slot& previous, const Slot& next) {
  QWidget* last = previous.widget;
  for (const auto& stop : previous.stops) {
    if (stop != nullptr) {
      last = stop;
    }
  }
  for (const auto& stop : next.stops) {
    if (stop != nullptr && stop != last) {
      QWidget::setTabOrder(last, stop);
      last = stop;
    }
  }
}

void TamselList::moveCurrent(int index) {
  if (index == current_ || index < 0 || index >= count()) {
    return;
  }
  const auto old = shown_.find(current_);
  current_ = index;
  auto next = shown_.find(index);
  if (next == shown_.end()) {
    next = shown_.emplace(index, takeSlot(index)).first;
    next->second.widget->setGeometry(rowRect(index));
    next->second.widget->show();
    border_->raise();
  } else {
    setStopsOn(next->second, true);
  }
  if (old != shown_.end()) {
    // The old current row sits where Tab reaches the list; the new one takes its place.
    chainAfter(old->second, next->second);
    setStopsOn(old->second, false);
  }
}

bool TamselList::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    watchScrollArea();
  }
  return QWidget::event(event);
}

bool TamselList::eventFilter(QObject* watched, QEvent* event) {
  if (area_ != nullptr && watched == area_->viewport() && event->type() == QEvent::Resize) {
    placeRows();
  } else if (event->type() == QEvent::FocusIn) {
    // Focus given to a row some other way (a click on a field in it, a program) makes it current.
    const int index = indexOf(qobject_cast<QWidget*>(watched));
    if (index >= 0 && index != current_) {
      moveCurrent(index);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TamselList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  border_->setGeometry(rect());
  border_->raise();
  // A mask is the one clip a widget imposes on its children; its edge is hard, and the border
  // drawn over it smooths the corners again.
  setMask(roundedRegion(rect(), static_cast<int>(kRadius)));
  placeRows();
}

void TamselList::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  placeRows();
}

void TamselList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  watchScrollArea();
  placeRows();
}

void TamselList::keyPressEvent(QKeyEvent* event) {
  const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  const int step = vertical ? TamselFocus::arrowStep(event) : 0;
  QWidget* focus = QApplication::focusWidget();
  const int from = indexOf(focus);
  if (step == 0 || from < 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  const int to = std::clamp(from + step, 0, count() - 1);
  if (to == from) {
    return;
  }
  // The same stop of the next row: from a row's check box to the next row's check box.
  const Slot& fromSlot = shown_.at(from);
  std::size_t stop = 0;
  while (stop < fromSlot.stops.size() && fromSlot.stops[stop] != focus) {
    ++stop;
  }
  moveCurrent(to);
  const Slot& toSlot = shown_.at(to);
  if (toSlot.stops.empty()) {
    return;
  }
  QWidget* target = toSlot.stops[std::min(stop, toSlot.stops.size() - 1)];
  if (target == nullptr || !target->isVisible()) {
    target = toSlot.stops.front();
  }
  // An arrow moves the focus by keyboard as Tab does, so the ring shows.
  window()->setAttribute(Qt::WA_KeyboardFocusChange);
  target->setFocus(Qt::OtherFocusReason);
  if (auto* scroll = qobject_cast<QScrollArea*>(area_.data())) {
    scroll->ensureWidgetVisible(toSlot.widget, 0, 0);
  }
  placeRows();
}

void TamselList::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), kRadius, Tamsel::panel(), Tamsel::line(), 0);
  const int n = count();
  if (n < 2) {
    return;
  }
  measure(width());
  const QRect exposed = event->rect();
  const auto from = std::upper_bound(tops_.begin(), tops_.end(), exposed.top());
  int i = std::max(0, static_cast<int>(from - tops_.begin()) - 1);
  for (; i < n - 1; ++i) {
    const QRect divider(0, tops_[static_cast<std::size_t>(i) + 1] - kDivider, width(), kDivider);
    if (divider.top() > exposed.bottom()) {
      break;
    }
    painter.fillRect(divider, Tamsel::line());
  }
}

}  // namespace pelmora
