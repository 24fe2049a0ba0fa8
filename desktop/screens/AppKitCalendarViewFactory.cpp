/*
 * Gives the calendar tab a placeholder: create makes a holder that keeps its delegate weakly,
 * accepts and ignores every render, add-event and edit-event call, and shows a PendingScreen
 * labelled "calendar". Both form factories give null.
 */
#include "desktop/screens/AppKitCalendarViewFactory.h"

#include "desktop/screens/PendingScreen.h"

namespace pelmora {
namespace {

class PendingCalendarViewHolder final : public CalendarView, public NSViewRenderable {
 public:
  // Locks the weak delegate, so this is null once the delegate's owner has released it.
  std::shared_ptr<CalendarViewDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CalendarViewDelegate> delegate) override { delegate_ = std::move(delegate); }
  void renderCalendar(const CalendarViewModel& /*viewModel*/) override {}
  void showAddEvent(std::shared_ptr<AddCalendarEventViewControllable> /*child*/) override {}
  void hideAddEvent() override {}
  void showEditEvent(std::shared_ptr<EditCalendarEventViewControllable> /*child*/) override {}
  void hideEditEvent() override {}
  // Each call gives the same PendingScreen widget, since the screen is a member made with the
  // holder.
  QWidget* makeNSView() override { return screen_.view(); }

 private:
  std::weak_ptr<CalendarViewDelegate> delegate_;
  PendingScreen screen_{"calendar"};
};

}  // namespace

std::shared_ptr<CalendarView> AppKitCalendarViewFactory::create() {
  return std::make_shared<PendingCalendarViewHolder>();
}

// Null for both forms: the empty tab never opens one.
std::shared_ptr<AddCalendarEventViewFactory> AppKitCalendarViewFactory::addCalendarEventViewFactory() {
  return nullptr;
}

std::shared_ptr<EditCalendarEventViewFactory> AppKitCalendarViewFactory::editCalendarEventViewFactory() {
  return nullptr;
}

}  // namespace pelmora
