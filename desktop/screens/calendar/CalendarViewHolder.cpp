/*
 * Creates the calendar screen on first use, tying add and retry to the delegate and each row tap
 * to didTapEvent with the id the screen passes.
 */
#include "desktop/screens/calendar/CalendarViewHolder.h"

#include "desktop/screens/shared/HolderSupport.h"

namespace pelmora {

CalendarScreen* CalendarViewHolder::screen() {
  return screen_.get([this] {
    auto self = shared_from_this();
    return new CalendarScreen(delegateAction(self, [](CalendarViewDelegate& d) { d.didTapAddEvent(); }),
                              delegateAction(self, [](CalendarViewDelegate& d) { d.didTapRetry(); }),
                              rowAction(self, &CalendarViewDelegate::didTapEvent));
  });
}

}  // namespace pelmora
