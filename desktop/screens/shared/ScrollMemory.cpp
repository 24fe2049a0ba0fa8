#include "desktop/screens/shared/ScrollMemory.h"

#include "desktop/kit/TamselFocusKeeping.h"
#include "desktop/kit/TamselScroll.h"

#include <QScrollArea>
#include <QScrollBar>

namespace pelmora {

ScrollMemory::ScrollMemory(TamselScroll& scroll) : scroll_(scroll) {
  // The scroll area turns on the document's own background when it takes it; the tab's ground
  // should show between the rows instead.
  scroll_.doc()->setAutoFillBackground(false);
}

int ScrollMemory::position() const { return scroll_.scroll()->verticalScrollBar()->value(); }

void ScrollMemory::place(const std::vector<QWidget*>& rows, bool showsList) {
  if (showingList_) {
    remembered_ = position();
  }
  // A screen makes its rows anew on each render: the control holding the keyboard hands it to its
  // counterpart among the new rows rather than letting Qt send it out of the column.
  TamselFocusKeeping::setRows(scroll_, rows);
  showingList_ = showsList;
  if (showsList) {
    // The column has measured its rows by now, so the range is already the new list's; a
    // shorter list clamps the position.
    scroll_.scroll()->verticalScrollBar()->setValue(remembered_);
  }
}

}  // namespace pelmora
