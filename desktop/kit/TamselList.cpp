/*
 * Shows a source's rows while holding widgets only for the rows in view plus the current row.
 * `measure` turns the source's heights into running row tops, which back `rowRect`, `rowAt`, the
 * size hints and the hairlines drawn in `paintEvent`. `placeRows` runs on resize, move, show,
 * scrolling and viewport resizes: it works out the visible row range, returns unwanted widgets to
 * a pool keyed by kind, then takes a spare or creates one for each wanted row and binds it.
 * `setSource` rebinds the rows it can keep and drops every widget when the row type changes. The
 * border view is raised above each newly shown row.
 */
#include "desktop/kit/TamselList.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselDecoration.h"
#include "desktop/kit/TamselListFocus.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselPress.h"
#include "desktop/kit/TamselRelease.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace pelmora {

namespace {

// Pixel height of the hairline under each row; every row's span in `tops_` includes it, and the
// list's total height drops the last one.
constexpr int kDivider = 1;
// The dynamic property of a row widget that holds the entry it was last bound to.
constexpr char kEntryProperty[] = "_pelmora_listEntry";

// The rounded rectangle as a region: a cross of two rectangles and a disc in each corner. Built
// from small pieces, it costs the same for a list of five rows as for fifty thousand.
QRegion roundedRegion(const QRect& r, int radius) {
  // Too small for four whole corner discs (say a 10×30 rect with radius 6): the plain rectangle is
  // used uncut.
  if (r.width() < 2 * radius || r.height() < 2 * radius) {
    return QRegion(r);
  }
  const int d = 2 * radius;
  // The full-height band inset by the radius at both sides, plus the full-width band inset at top
  // and bottom, covers everything but the four corner squares.
  QRegion region(r.adjusted(radius, 0, -radius, 0));
  region += r.adjusted(0, radius, 0, -radius);
  // `right() + 1 - d` because `QRect::right()` is one less than left plus width: a 100-wide rect
  // with radius 6 has d = 12 and its right corner squares start at x = 88.
  for (const QPoint& corner : {r.topLeft(), QPoint(r.right() + 1 - d, r.top()), QPoint(r.left(), r.bottom() + 1 - d),
                               QPoint(r.right() + 1 - d, r.bottom() + 1 - d)}) {
    region += QRegion(QRect(corner, QSize(d, d)), QRegion::Ellipse);
  }
  return region;
}

void paintBorder(QPainter& painter, const QRect& bounds) {
  // The fill is clear, so only the outline is drawn over the rows.
  TamselPaint::panel(painter, QRectF(bounds), TamselList::kRadius, TamselShade::clear(), Tamsel::line());
}

// Ready-made rows until a list takes them in; those it never showed go with the source.
struct FixedRows {
  std::vector<QPointer<QWidget>> rows;

  FixedRows() = default;
  FixedRows(const FixedRows&) = delete;
  FixedRows& operator=(const FixedRows&) = delete;
  // A row the list took in was reparented by `take`, so the list owns it; only rows still without
  // a parent are deleted here, once the last copy of the source's functions lets go of `held`.
  ~FixedRows() {
    for (const QPointer<QWidget>& row : rows) {
      if (row != nullptr && row->parent() == nullptr) {
        delete row.data();
      }
    }
  }

  QWidget* at(int index) const { return rows[static_cast<std::size_t>(index)]; }
};

}  // namespace

TamselList::Source TamselList::fixedRows(const std::vector<QWidget*>& rows) {
  auto held = std::make_shared<FixedRows>();
  // Null entries are skipped, so `count` is the number of non-null rows and indices close up over
  // the gaps.
  for (QWidget* row : rows) {
    if (row != nullptr) {
      // Hidden until the list places it, so a ready-made row never shows at its old place.
      row->hide();
      held->rows.emplace_back(row);
    }
  }
  Source source;
  source.count = static_cast<int>(held->rows.size());
  source.heightFollowsWidth = true;
  source.height = [held](int index, int width) {
    const QWidget* row = held->at(index);
    const int wanted = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    // `std::max` keeps the range valid when a row's maximum height is below its minimum.
    return std::clamp(wanted, row->minimumHeight(), std::max(row->minimumHeight(), row->maximumHeight()));
  };
  // Each row is the one widget that can show it.
  source.kind = [](int index) { return index; };
  // Each kind holds one row, so a released widget comes back from its kind's pool and `create` is
  // reached only for a row not yet taken in.
  source.create = [held](int index) { return held->at(index); };
  source.bind = [](QWidget* /*row*/, int /*index*/) {};
  // Each widget only ever shows its own row.
  source.entry = [](int index) { return QString::number(index); };
  return source;
}

TamselList::TamselList(Source source, QWidget* parent)
    : QWidget(parent),
      source_(std::move(source)),
      border_(new TamselDecoration(&paintBorder, this)),
      focus_(new TamselListFocus(*this, *this)) {
  // The border exists by now, so `placeRow` can raise it; with no scroll area the visible part is
  // the list's own rect.
  placeRows();
}

TamselList::TamselList(const std::vector<QWidget*>& rows, QWidget* parent) : TamselList(fixedRows(rows), parent) {}

int TamselList::count() const { return source_.count; }

int TamselList::currentIndex() const { return focus_->current(); }

QWidget* TamselList::rowStop(int index) const { return focus_->reachableStop(rowWidget(index)); }

QWidget* TamselList::focusRow(int index) {
  if (count() == 0) {
    return nullptr;
  }
  // Past the end clamps to the last row: index 7 on five rows makes row 4 current; `placeRows`
  // then gives it a widget before its stop is looked up.
  focus_->setCurrent(std::clamp(index, 0, count() - 1));
  placeRows();
  QWidget* stop = rowStop(currentIndex());
  if (stop != nullptr) {
    scrollToRow(currentIndex());
    stop->setFocus(Qt::OtherFocusReason);
  }
  return stop;
}

int TamselList::kindOf(int index) const { return source_.kind ? source_.kind(index) : 0; }

void TamselList::measure(int width) const {
  // Heights that ignore the width use key 0, so any width reuses them; the size check catches a
  // changed count. Heights 20 and 30 give tops 0, 21, 52.
  const int key = source_.heightFollowsWidth ? width : 0;
  if (measuredWidth_ == key && tops_.size() == static_cast<std::size_t>(count()) + 1) {
    return;
  }
  tops_.assign(static_cast<std::size_t>(count()) + 1, 0);
  for (int i = 0; i < count(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    tops_[at + 1] = tops_[at] + source_.height(i, width) + kDivider;
  }
  measuredWidth_ = key;
}

int TamselList::heightForWidth(int width) const {
  measure(width);
  // An empty list is 0 tall rather than minus the divider; with the heights above it is 51.
  return count() == 0 ? 0 : tops_.back() - kDivider;
}

QSize TamselList::sizeHint() const {
  int width = 0;
  // Only the widgets now shown count towards the width; rows out of view add nothing.
  for (const auto& [index, shown] : shown_) {
    width = std::max(width, shown.widget->sizeHint().width());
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
  // The divider is left out: the second row above spans y 21 to 50, 30 pixels.
  return QRect(0, tops_[i], width(), tops_[i + 1] - tops_[i] - kDivider);
}

int TamselList::rowAt(int y) const {
  measure(width());
  // `upper_bound` finds the first top past `y`, one before it is the row whose span holds `y`: y =
  // 21 gives row 1, the divider pixel y = 20 gives row 0, anything past the end the last row.
  const auto above = std::upper_bound(tops_.begin(), tops_.end(), y);
  return std::clamp(static_cast<int>(above - tops_.begin()) - 1, 0, std::max(0, count() - 1));
}

std::vector<QWidget*> TamselList::rowWidgets() const {
  std::vector<QWidget*> result;
  result.reserve(shown_.size());
  for (const auto& [index, shown] : shown_) {
    result.push_back(shown.widget);
  }
  return result;
}

QWidget* TamselList::rowWidget(int index) const {
  const auto found = shown_.find(index);
  return found != shown_.end() ? found->second.widget : nullptr;
}

int TamselList::indexOf(const QWidget* row) const {
  for (const auto& [index, shown] : shown_) {
    // A control inside a row also maps to that row; `accessibleEntryIndex` below matches only the
    // row widgets themselves.
    if (shown.widget == row || (row != nullptr && shown.widget->isAncestorOf(row))) {
      return index;
    }
  }
  return -1;
}

int TamselList::accessibleEntryIndex(const QWidget* widget) const {
  for (const auto& [index, shown] : shown_) {
    if (shown.widget == widget) {
      return index;
    }
  }
  return -1;
}

TamselList* TamselList::keep(QPointer<TamselList>& list, Source source, QWidget* owner) {
  if (list == nullptr) {
    list = new TamselList(std::move(source), owner);
    list->hide();
  } else {
    list->setSource(std::move(source));
  }
  return list;
}

void TamselList::setSource(Source source) {
  // A type unset on either side counts as different, so every widget is then dropped.
  const bool sameType = source.rowType && source_.rowType && *source.rowType == *source_.rowType;
  source_ = std::move(source);
  measuredWidth_ = -1;
  const int n = count();
  // The focus learns the new count before any row is kept, released or placed.
  focus_->fitCount(n);
  if (!sameType) {
    dropRows();
  }
  // Hiding a row that has the keyboard moves it, perhaps to another row, which then wants a widget:
  // the rows shown are taken out before any is hidden.
  std::map<int, Shown> old;
  old.swap(shown_);
  for (auto& [index, shown] : old) {
    // Keeps a widget only for a row that still exists with the same kind; an index already in
    // `shown_` was placed meanwhile by a hide moving the keyboard, so the old widget goes to the
    // pool instead.
    const bool keeps = index < n && kindOf(index) == shown.kind && shown_.count(index) == 0;
    if (!keeps) {
      release(shown);
      continue;
    }
    // Rebound at once, so the rows in view show the new source's data before anything is painted.
    bind(shown.widget, index);
    shown_.emplace(index, shown);
  }
  updateGeometry();
  placeRows();
  update();
}

QRect TamselList::visiblePart() const {
  // Also covers a list that is not inside the area's viewport: then all of it counts as visible.
  if (area_ == nullptr || !area_->viewport()->isAncestorOf(this)) {
    return rect();
  }
  const QWidget* viewport = area_->viewport();
  // The viewport's origin in the list's coordinates, clipped to the list.
  return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(rect());
}

int TamselList::pageHeight() const {
  return area_ != nullptr && area_->viewport()->isAncestorOf(this) ? area_->viewport()->height() : height();
}

void TamselList::watchScrollArea() {
  QAbstractScrollArea* area = nullptr;
  // The nearest enclosing scroll area, if any.
  for (QWidget* up = parentWidget(); up != nullptr && area == nullptr; up = up->parentWidget()) {
    area = qobject_cast<QAbstractScrollArea*>(up);
  }
  if (area == area_) {
    return;
  }
  if (area_ != nullptr) {
    // The old area is let go before switching, so scrolling it no longer places rows here.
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
  // Hiding, showing and moving row widgets can lead back here while `shown_` is being walked; the
  // flag makes such a call do nothing.
  if (placing_) {
    return;
  }
  placing_ = true;
  const int n = count();
  measure(width());
  int first = 0;
  int last = -1;
  const QRect part = visiblePart();
  // With no rows or nothing visible, first 0 and last -1 place no range: only the current row gets
  // a widget.
  if (n > 0 && !part.isEmpty()) {
    first = rowAt(part.top());
    last = rowAt(part.bottom());
  }
  const int current = focus_->current();
  // The current row is wanted even out of view, so the keyboard always has a widget to be on.
  auto wanted = [&](int index) { return index < n && ((index >= first && index <= last) || index == current); };
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (wanted(it->first)) {
      ++it;
      continue;
    }
    release(it->second);
    it = shown_.erase(it);
  }
  for (int i = first; i <= last; ++i) {
    placeRow(i);
  }
  if (n > 0) {
    placeRow(current);
  }
  // Every kept row is moved again, since heights may have changed with the width.
  for (const auto& [index, shown] : shown_) {
    shown.widget->setGeometry(rowRect(index));
  }
  focus_->preferReachableCurrent();
  placing_ = false;
}

QWidget* TamselList::placeRow(int index) {
  if (QWidget* row = rowWidget(index)) {
    return row;
  }
  const int kind = kindOf(index);
  QWidget* row = take(index, kind);
  shown_.emplace(index, Shown{row, kind});
  row->setGeometry(rowRect(index));
  row->show();
  // Raised after each new row appears, so the border stays drawn over the rows.
  border_->raise();
  return row;
}

QWidget* TamselList::take(int index, int kind) {
  QWidget* row = nullptr;
  auto spare = pool_.find(kind);
  // The last spare of the kind is reused; otherwise a new widget is made, parented to the list and
  // handed to the focus.
  if (spare != pool_.end() && !spare->second.empty()) {
    row = spare->second.back();
    spare->second.pop_back();
  } else {
    row = source_.create(index);
    row->setParent(this);
    focus_->adopt(row);
  }
  bind(row, index);
  return row;
}

void TamselList::bind(QWidget* row, int index) {
  // The entry a row widget was last bound to is held on the widget itself, so it goes with the
  // widget; none (or never bound) counts as another entry.
  QVariant entry;
  if (source_.entry) {
    entry = source_.entry(index);
  }
  const QVariant shown = row->property(kEntryProperty);
  // Presses are kept only when both the new and the last entry are known and equal as strings.
  if (!entry.isValid() || !shown.isValid() || shown.toString() != entry.toString()) {
    TamselPress::cancelAllIn(row);
  }
  // An invalid value removes the property: the entry is unknown again.
  row->setProperty(kEntryProperty, entry);
  source_.bind(row, index);
  focus_->bound(row, index);
}

void TamselList::dropRows() {
  // Taken out first: the keyboard leaving a hidden row may ask for rows of the new source.
  std::map<int, Shown> shown;
  std::map<int, std::vector<QWidget*>> pool;
  shown.swap(shown_);
  pool.swap(pool_);
  auto drop = [this](QWidget* row) {
    // The focus forgets each widget before it goes.
    focus_->forget(row);
    releaseLater(row);
  };
  for (const auto& [index, row] : shown) {
    drop(row.widget);
  }
  for (const auto& [kind, spare] : pool) {
    std::for_each(spare.begin(), spare.end(), drop);
  }
}

void TamselList::release(Shown shown) {
  // Hidden and kept in the pool for its kind; it stays a child of the list.
  shown.widget->hide();
  pool_[shown.kind].push_back(shown.widget);
}

void TamselList::scrollToRow(int index) {
  QWidget* row = rowWidget(index);
  // Only a `QScrollArea` can bring a widget into view here; with any other area, or no widget, the
  // rows are only placed again.
  if (auto* scroll = qobject_cast<QScrollArea*>(area_.data()); scroll != nullptr && row != nullptr) {
    scroll->ensureWidgetVisible(row, 0, 0);
  }
  placeRows();
}

bool TamselList::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    // A new parent may put the list in another scroll area, or none.
    watchScrollArea();
  }
  return QWidget::event(event);
}

bool TamselList::eventFilter(QObject* watched, QEvent* event) {
  if (area_ != nullptr && watched == area_->viewport() && event->type() == QEvent::Resize) {
    placeRows();
  }
  return QWidget::eventFilter(watched, event);
}

void TamselList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The border view covers the whole list and stays above the rows.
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
  if (!focus_->keyPress(event)) {
    QWidget::keyPressEvent(event);
  }
}

void TamselList::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), kRadius, Tamsel::panel(), Tamsel::line(), 0);
  const int n = count();
  // With fewer than two rows there is no hairline to draw.
  if (n < 2) {
    return;
  }
  measure(width());
  const QRect exposed = event->rect();
  const auto from = std::upper_bound(tops_.begin(), tops_.end(), exposed.top());
  // Starts at the row whose span holds the exposed top and stops once a divider lies below the
  // exposed area; the last row has no hairline under it.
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
