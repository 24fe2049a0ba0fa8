#include "desktop/screens/shared/TabRows.h"

#include "desktop/kit/TamselScroll.h"

#include <QScrollArea>
#include <QScrollBar>

namespace pelmora {

TabRows::TabRows(TamselScroll& scroll) : scroll_(scroll) {
  // The scroll area turns on the document's own background when it takes it; the tab's ground
  // should show between the rows instead.
  scroll_.doc()->setAutoFillBackground(false);
}

int TabRows::position() const { return scroll_.scroll()->verticalScrollBar()->value(); }

void TabRows::replace(const std::vector<QWidget*>& rows, bool showsList) {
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

}  // namespace pelmora
