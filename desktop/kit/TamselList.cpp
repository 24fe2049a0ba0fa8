#include "desktop/kit/TamselList.h"

#include "desktop/kit/ColumnLayout.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSpacerItem>

namespace pelmora {

namespace {
constexpr int kDivider = 1;
} // namespace

TamselList::TamselList(const std::vector<QWidget*>& rows, QWidget* parent)
    : QWidget(parent), stack_(new ColumnLayout(this, 0, 0))
{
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
}

void TamselList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    TamselPaint::panel(painter, QRectF(rect()), 6, Tamsel::panel(), Tamsel::line());
    for (int i = 0; i < stack_->count(); ++i) {
        QLayoutItem* item = stack_->itemAt(i);
        if (item->spacerItem() != nullptr && event->rect().intersects(item->geometry())) {
            painter.fillRect(item->geometry(), Tamsel::line());
        }
    }
}

} // namespace pelmora
