/*
 * Builds the add-calendar-event unit: the component takes the view factory and calendar service
 * from the dependency, and build makes the view, presenter, interactor and router and links them.
 */
#include "features/planner/addcalendarevent/AddCalendarEventBuilder.h"

#include "features/planner/addcalendarevent/AddCalendarEventInteractor.h"
#include "features/planner/addcalendarevent/AddCalendarEventPresenter.h"
#include "features/planner/addcalendarevent/AddCalendarEventRouter.h"

namespace pelmora {

AddCalendarEventComponent::AddCalendarEventComponent(std::shared_ptr<AddCalendarEventDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->addCalendarEventViewFactory()),
      calendarService_(this->dependency()->calendarService()) {}

std::shared_ptr<AddCalendarEventRouting> AddCalendarEventBuilder::build(
    std::weak_ptr<AddCalendarEventListener> listener) {
  auto component = std::make_shared<AddCalendarEventComponent>(dependency());
  std::shared_ptr<AddCalendarEventView> view = component->viewFactory()->create();
  auto presenter = std::make_shared<AddCalendarEventPresenter>(view);
  // The clock pointer returned by clock() lives until make_shared returns, which is enough, since
  // the interactor reads the clock only in its constructor to pick today's date.
  auto interactor =
      std::make_shared<AddCalendarEventInteractor>(presenter, component->calendarService(), *dependency()->clock());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto router = std::make_shared<AddCalendarEventRouter>(interactor, view);
  // The interactor keeps the router only as a weak pointer, so this link forms no ownership cycle.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
