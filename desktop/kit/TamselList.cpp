#include "desktop/kit/TamselList.h"

#include "desktop/kit/ColumnLayout.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselDecoration.h"
#include "desktop/kit/TamselPaint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QSpacerItem>

namespace pelmora {

namespace {

constexpr int kDivider = 1;

// The rounded rectangle as a region: a cross of two rectangles and a disc in each corner. Built
// from small pieces, it costs the same for a list of five rows as for five hundred.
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

}  // namespace

TamselList::TamselList(const std::vector<QWidget*>& rows, QWidget* parent)
    : QWidget(parent), stack_(new ColumnLayout(this, 0, 0)), border_(new TamselDecoration(&paintBorder, this)) {
  bool first = true;
  for (QWidget* row : rows) {
    if (row == nullptr) {
      continue;
    }
    if (!first) {
      stack_->addItem(new QSpacerItem(0, kDivider, QSizePolicy::Expanding, QSizePolicy::Fixed));
    }
    stack_->addWidget(row);
    first = false;
  }
  border_->raise();
}

void TamselList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  border_->setGeometry(rect());
  border_->raise();
  // A mask is the one clip a widget imposes on its children; its edge is hard, and the border
  // drawn over it smooths the corners again.
  setMask(roundedRegion(rect(), static_cast<int>(kRadius)));
}

void TamselList::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), kRadius, Tamsel::panel(), Tamsel::line(), 0);
  for (int i = 0; i < stack_->count(); ++i) {
    QLayoutItem* item = stack_->itemAt(i);
    if (item->spacerItem() != nullptr && event->rect().intersects(item->geometry())) {
      painter.fillRect(item->geometry(), Tamsel::line());
    }
  }
}

}  // namespace pelmora
