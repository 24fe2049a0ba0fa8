#include "desktop/kit/TamselScroll.h"

#include "desktop/kit/ColumnLayout.h"
#include "desktop/kit/PinEdges.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <unordered_set>

namespace pelmora {

TamselScroll::TamselScroll(int padding, int spacing, QWidget* parent)
    : QWidget(parent), scroll_(new QScrollArea(this)), doc_(new FlippedView),
      stack_(new ColumnLayout(doc_, padding, spacing))
{
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column sizes the document itself: as wide as the visible area, as tall as its rows.
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    doc_->setAutoFillBackground(false);
    scroll_->setWidget(doc_);
    pinEdges(scroll_, this, 0);
    scroll_->viewport()->installEventFilter(this);
    doc_->installEventFilter(this);
}

std::vector<QWidget*> TamselScroll::rows() const
{
    std::vector<QWidget*> result;
    for (int i = 0; i < stack_->count(); ++i) {
        if (QWidget* widget = stack_->itemAt(i)->widget()) {
            result.push_back(widget);
        }
    }
    return result;
}

void TamselScroll::setRows(const std::vector<QWidget*>& rows)
{
    const std::unordered_set<QWidget*> kept(rows.begin(), rows.end());
    doc_->setUpdatesEnabled(false);
    // Taken from the end: each take is then constant time, whatever the number of rows.
    while (stack_->count() > 0) {
        QLayoutItem* item = stack_->takeAt(stack_->count() - 1);
        QWidget* old = item->widget();
        delete item;
        if (old != nullptr && kept.count(old) == 0) {
            // A hidden holder that is never shown takes the row out of the view tree without
            // making it a window of its own, which reparenting to no parent would.
            old->hide();
            old->setParent(&retired_);
            old->deleteLater();
        }
    }
    for (QWidget* row : rows) {
        if (row == nullptr) {
            continue;
        }
        stack_->addWidget(row);
        row->show();
    }
    doc_->setUpdatesEnabled(true);
    fitDocument();
}

bool TamselScroll::eventFilter(QObject* watched, QEvent* event)
{
    const bool viewportResized = watched == scroll_->viewport() && event->type() == QEvent::Resize;
    const bool contentChanged = watched == doc_ && event->type() == QEvent::LayoutRequest;
    if (viewportResized || contentChanged) {
        fitDocument();
    }
    return QWidget::eventFilter(watched, event);
}

void TamselScroll::fitDocument()
{
    const int width = scroll_->viewport()->width();
    const int height = std::max(stack_->heightForWidth(width), scroll_->viewport()->height());
    if (doc_->size() != QSize(width, height)) {
        doc_->resize(width, height);
    }
}

} // namespace pelmora
