#include "desktop/screens/shared/ScrollMemory.h"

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

void ScrollMemory::place(const std::function<void()>& place, bool showsList) {
  if (showingList_) {
    remembered_ = position();
  }
  place();
  showingList_ = showsList;
  if (showsList) {
    // The column has measured its rows by now, so the range is already the new list's; a
    // shorter list clamps the position.
    scroll_.scroll()->verticalScrollBar()->setValue(remembered_);
  }
}

}  // namespace pelmora
