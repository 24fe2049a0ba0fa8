/*
 * Builds, shows and attaches the add and edit event forms, then detaches, hides and drops them
 * again, holding at most one form of each kind at a time.
 */
#include "features/planner/calendar/CalendarRouter.h"

namespace pelmora {

CalendarRouter::CalendarRouter(std::shared_ptr<CalendarInteractable> interactor,
                               std::shared_ptr<CalendarViewControllable> view,
                               std::shared_ptr<AddCalendarEventBuildable> addBuilder,
                               std::shared_ptr<EditCalendarEventBuildable> editBuilder)
    : ViewableRouter(std::move(interactor), std::move(view)),
      addBuilder_(std::move(addBuilder)),
      editBuilder_(std::move(editBuilder)) {}

void CalendarRouter::routeToAddEvent() {
  if (addEvent_) return;
  // The form is built with the interactor as its listener, and its view is shown before it is
  // attached.
  addEvent_ = addBuilder_->build(interactor());
  viewController()->showAddEvent(addEvent_->addCalendarEventViewControllable());
  attachChild(addEvent_);
}

void CalendarRouter::routeToEditEvent(const std::string& eventId) {
  if (editEvent_) return;
  // The edit form receives the id of the event it is for.
  editEvent_ = editBuilder_->build(interactor(), eventId);
  viewController()->showEditEvent(editEvent_->editCalendarEventViewControllable());
  attachChild(editEvent_);
}

void CalendarRouter::routeAwayFromAddEvent() {
  if (!addEvent_) return;
  // Kept until the end of this call: the form may be finishing from inside its own task.
  auto child = addEvent_;
  detachChild(child);
  viewController()->hideAddEvent();
  addEvent_.reset();
}

void CalendarRouter::routeAwayFromEditEvent() {
  if (!editEvent_) return;
  // Copied for the same reason as in routeAwayFromAddEvent.
  auto child = editEvent_;
  detachChild(child);
  viewController()->hideEditEvent();
  editEvent_.reset();
}

}  // namespace pelmora
