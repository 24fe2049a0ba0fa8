#pragma once

#include "desktop/screens/calendar/CalendarScreen.h"
#include "desktop/screens/eventforms/AddCalendarEventViewHolder.h"
#include "desktop/screens/eventforms/EditCalendarEventViewHolder.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/TabPages.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/planner/calendar/CalendarContracts.h"
#include "ribs/WeakListener.h"

#include <memory>

namespace pelmora {

// The calendar tab's view: draws each view model on its screen, sends the user's actions to the
// delegate and lays the event forms over the window as pages.
class CalendarViewHolder final : public CalendarView,
                                 public NSViewRenderable,
                                 public std::enable_shared_from_this<CalendarViewHolder> {
 public:
  CalendarViewHolder() = default;

  std::shared_ptr<CalendarViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<CalendarViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderCalendar(const CalendarViewModel& viewModel) override { screen()->render(viewModel); }

  void showAddEvent(std::shared_ptr<AddCalendarEventViewControllable> child) override {
    pages_.show<AddCalendarEventViewHolder>(child, QStringLiteral("New event"));
  }
  void hideAddEvent() override { pages_.hide(); }
  void showEditEvent(std::shared_ptr<EditCalendarEventViewControllable> child) override {
    pages_.show<EditCalendarEventViewHolder>(child, QStringLiteral("Edit event"));
  }
  void hideEditEvent() override { pages_.hide(); }

  // Posts didAppear() to the delegate on the main queue.
  QWidget* makeNSView() override { return pages_.open(shared_from_this(), screen()); }

  CalendarScreen* screen();
  ModalPresenter& modal() { return pages_.modal(); }

 private:
  WeakListener<CalendarViewDelegate> delegate_;
  OwnedView<CalendarScreen> screen_;
  TabPages pages_;
};

}  // namespace pelmora
