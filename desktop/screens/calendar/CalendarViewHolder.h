#pragma once

#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/calendar/CalendarScreen.h"
#include "features/planner/calendar/CalendarContracts.h"

#include <memory>

namespace pelmora {

// The calendar tab's view: draws each view model on its screen, sends the user's actions to the
// delegate and lays the event forms over the window as pages.
class CalendarViewHolder final : public CalendarView,
                                 public NSViewRenderable,
                                 public std::enable_shared_from_this<CalendarViewHolder> {
 public:
  CalendarViewHolder() = default;

  std::shared_ptr<CalendarViewDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CalendarViewDelegate> delegate) override { delegate_ = std::move(delegate); }
  void renderCalendar(const CalendarViewModel& viewModel) override;

  void showAddEvent(std::shared_ptr<AddCalendarEventViewControllable> child) override;
  void hideAddEvent() override;
  void showEditEvent(std::shared_ptr<EditCalendarEventViewControllable> child) override;
  void hideEditEvent() override;

  // Posts didAppear() to the delegate on the main queue.
  QWidget* makeNSView() override;

  CalendarScreen* screen();
  ModalPresenter& modal() { return modal_; }

 private:
  std::weak_ptr<CalendarViewDelegate> delegate_;
  OwnedView<CalendarScreen> screen_;
  ModalPresenter modal_;
};

}  // namespace pelmora
