#include "desktop/screens/tabs/TabRows.h"

#include "desktop/kit/TamselScroll.h"

#include <QScrollArea>
#include <QScrollBar>

namespace pelmora {

int TabRows::position() const
{
    return scroll_.scroll()->verticalScrollBar()->value();
}

void TabRows::replace(const std::vector<QWidget*>& rows, bool showsList)
{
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

} // namespace pelmora
