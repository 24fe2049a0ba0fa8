/*
 * Builds the edit form for one calendar event, wires its view, presenter, interactor and router
 * together, and returns the router to the caller.
 */
#include "features/planner/editcalendarevent/EditCalendarEventBuilder.h"

#include "features/planner/editcalendarevent/EditCalendarEventInteractor.h"
#include "features/planner/editcalendarevent/EditCalendarEventPresenter.h"
#include "features/planner/editcalendarevent/EditCalendarEventRouter.h"

namespace pelmora {

EditCalendarEventComponent::EditCalendarEventComponent(std::shared_ptr<EditCalendarEventDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->editCalendarEventViewFactory()),
      calendarService_(this->dependency()->calendarService()) {}

std::shared_ptr<EditCalendarEventRouting> EditCalendarEventBuilder::build(
    std::weak_ptr<EditCalendarEventListener> listener, const std::string& eventId) {
  auto component = std::make_shared<EditCalendarEventComponent>(dependency());
  std::shared_ptr<EditCalendarEventView> view = component->viewFactory()->create();
  auto presenter = std::make_shared<EditCalendarEventPresenter>(view);
  // The clock is read only while the interactor is constructed, to set the form's starting day, so
  // a reference to it is enough here.
  auto interactor = std::make_shared<EditCalendarEventInteractor>(presenter, component->calendarService(), eventId,
                                                                  *dependency()->clock());
  // The listener stays weak, so the form never keeps its parent alive.
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<EditCalendarEventRouter>(interactor, view);
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
