#include "desktop/screens/calendar/CalendarViewHolder.h"

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/eventforms/AddCalendarEventViewHolder.h"
#include "desktop/screens/eventforms/EditCalendarEventViewHolder.h"
#include "desktop/screens/shared/FormPage.h"

namespace pelmora {

CalendarScreen* CalendarViewHolder::screen() {
  return screen_.get([this] {
    auto self = shared_from_this();
    auto select = [weak = std::weak_ptr<CalendarViewHolder>(self)](const std::string& id) {
      delegateAction(weak.lock(), [&id](CalendarViewDelegate& d) { d.didTapEvent(id); })();
    };
    return new CalendarScreen(delegateAction(self, [](CalendarViewDelegate& d) { d.didTapAddEvent(); }),
                              delegateAction(self, [](CalendarViewDelegate& d) { d.didTapRetry(); }),
                              std::move(select));
  });
}

void CalendarViewHolder::renderCalendar(const CalendarViewModel& viewModel) { screen()->render(viewModel); }

void CalendarViewHolder::showAddEvent(std::shared_ptr<AddCalendarEventViewControllable> child) {
  if (auto form = childHolder<AddCalendarEventViewHolder>(child)) {
    presentFormPage(modal_, form, QStringLiteral("New event"));
  }
}

void CalendarViewHolder::hideAddEvent() { modal_.dismiss(); }

void CalendarViewHolder::showEditEvent(std::shared_ptr<EditCalendarEventViewControllable> child) {
  if (auto form = childHolder<EditCalendarEventViewHolder>(child)) {
    presentFormPage(modal_, form, QStringLiteral("Edit event"));
  }
}

void CalendarViewHolder::hideEditEvent() { modal_.dismiss(); }

QWidget* CalendarViewHolder::makeNSView() {
  CalendarScreen* view = screen();
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

}  // namespace pelmora
