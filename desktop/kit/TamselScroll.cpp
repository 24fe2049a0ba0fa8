#include "desktop/kit/TamselScroll.h"

#include "desktop/kit/ColumnLayout.h"
#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/kit/TamselScrollBar.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <unordered_set>

namespace pelmora {

TamselScroll::TamselScroll(int padding, int spacing, QWidget* parent)
    : QWidget(parent),
      scroll_(new QScrollArea(this)),
      doc_(new FlippedView),
      stack_(new ColumnLayout(doc_, padding, spacing)) {
  scroll_->setFrameShape(QFrame::NoFrame);
  // The area itself draws nothing when focused, so it is no Tab stop; the keyboard scrolls it by
  // moving through the rows, each brought into view as it takes the focus.
  scroll_->setFocusPolicy(Qt::NoFocus);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
    if (now != nullptr && doc_->isAncestorOf(now)) {
      scroll_->ensureWidgetVisible(now, 0, 24);
    }
  });
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBar(new TamselScrollBar(Qt::Vertical));
  // The column sizes the document itself: as wide as the visible area, as tall as its rows.
  scroll_->setWidgetResizable(false);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setWidget(doc_);
  // After setWidget, which turns the filling on: the column shows its owner's background.
  doc_->setAutoFillBackground(false);
  pinEdges(scroll_, this, 0);
  scroll_->viewport()->installEventFilter(this);
  doc_->installEventFilter(this);
}

std::vector<QWidget*> TamselScroll::rows() const {
  std::vector<QWidget*> result;
  for (int i = 0; i < stack_->count(); ++i) {
    if (QWidget* widget = stack_->itemAt(i)->widget()) {
      result.push_back(widget);
    }
  }
  return result;
}

TamselScroll::~TamselScroll() {
  // Borrowed rows outlive the column: they go back to their owners before the document, and
  // every child it still has, is destroyed.
  for (QWidget* row : rows()) {
    if (owners_.count(row) != 0) {
      release(row);
    }
  }
}

void TamselScroll::release(QWidget* row) {
  const auto owner = owners_.find(row);
  QWidget* home = owner != owners_.end() ? owner->second.data() : nullptr;
  if (owner != owners_.end()) {
    owners_.erase(owner);
    disconnect(row, &QObject::destroyed, this, nullptr);
  }
  row->hide();
  if (home != nullptr) {
    row->setParent(home);
    return;
  }
  releaseLater(row);
}

void TamselScroll::setRows(const std::vector<QWidget*>& rows) {
  std::vector<QWidget*> next;
  std::unordered_set<QWidget*> seen;
  for (QWidget* row : rows) {
    if (row != nullptr && seen.insert(row).second) {
      next.push_back(row);
    }
  }
  doc_->setUpdatesEnabled(false);
  // Taken from the end: each take is then constant time, whatever the number of rows.
  while (stack_->count() > 0) {
    QLayoutItem* item = stack_->takeAt(stack_->count() - 1);
    QWidget* old = item->widget();
    delete item;
    if (old != nullptr && seen.count(old) == 0) {
      release(old);
    }
  }
  for (QWidget* row : next) {
    QWidget* parent = row->parentWidget();
    if (parent != nullptr && parent != doc_) {
      // An owner may delete its row while the column shows it; the layout lets go of it
      // by itself, and this keeps its address from being taken for a later row's.
      connect(row, &QObject::destroyed, this, [this, row] { owners_.erase(row); });
      owners_[row] = parent;
    }
    stack_->addWidget(row);
    row->show();
  }
  orderFocus(next);
  doc_->setUpdatesEnabled(true);
  fitDocument();
}

void TamselScroll::orderFocus(const std::vector<QWidget*>& rows) {
  // A row kept from an earlier render sits where it first joined the focus chain; chaining the
  // Tab stops of all rows in their order puts it back in reading order.
  QWidget* previous = nullptr;
  for (QWidget* row : rows) {
    std::vector<QWidget*> stops;
    if ((row->focusPolicy() & Qt::TabFocus) != 0) {
      stops.push_back(row);
    }
    for (QWidget* child : row->findChildren<QWidget*>()) {
      if ((child->focusPolicy() & Qt::TabFocus) != 0 && child->focusProxy() == nullptr) {
        stops.push_back(child);
      }
    }
    for (QWidget* stop : stops) {
      if (previous != nullptr) {
        QWidget::setTabOrder(previous, stop);
      }
      previous = stop;
    }
  }
}

bool TamselScroll::eventFilter(QObject* watched, QEvent* event) {
  const bool viewportResized = watched == scroll_->viewport() && event->type() == QEvent::Resize;
  const bool contentChanged = watched == doc_ && event->type() == QEvent::LayoutRequest;
  if (viewportResized || contentChanged) {
    fitDocument();
  }
  return QWidget::eventFilter(watched, event);
}

void TamselScroll::fitDocument() {
  // Whether the rows need the bar is decided here, at once. Left to the scroll area, the bar
  // comes and goes in a queued call after the range changed: a column laid out while its window
  // was still hidden and small would keep room for a bar it no longer needs through the first
  // frame the window shows.
  const int fullWidth = scroll_->width();
  const int fullHeight = stack_->heightForWidth(fullWidth);
  const Qt::ScrollBarPolicy bar =
      fullHeight > scroll_->viewport()->height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (scroll_->verticalScrollBarPolicy() != bar) {
    scroll_->setVerticalScrollBarPolicy(bar);
  }
  const int width = scroll_->viewport()->width();
  const int rowsHeight = width == fullWidth ? fullHeight : stack_->heightForWidth(width);
  const int height = std::max(rowsHeight, scroll_->viewport()->height());
  if (doc_->size() != QSize(width, height)) {
    doc_->resize(width, height);
  }
}

}  // namespace pelmora
