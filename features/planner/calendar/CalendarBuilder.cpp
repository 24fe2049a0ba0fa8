/*
 * Wires the calendar tab. The component makes one CalendarService over the authenticated API
 * client and serves as the dependency of both event forms. The builder then creates the view,
 * presenter, interactor and router, links each to the next, and hands the router back to the
 * caller.
 */
#include "features/planner/calendar/CalendarBuilder.h"

#include "features/planner/addcalendarevent/AddCalendarEventBuilder.h"
#include "features/planner/calendar/CalendarInteractor.h"
#include "features/planner/calendar/CalendarPresenter.h"
#include "features/planner/calendar/CalendarRouter.h"
#include "features/planner/editcalendarevent/EditCalendarEventBuilder.h"
#include "services/calendar/CalendarService.h"

namespace pelmora {

// Each build makes a new component, so each built tab has its own service, shared by the forms
// built from it.
CalendarComponent::CalendarComponent(std::shared_ptr<CalendarDependency> dependency)
    : Component(std::move(dependency)),
      viewFactory_(this->dependency()->calendarViewFactory()),
      calendarService_(std::make_shared<CalendarService>(this->dependency()->authenticatedApiClient())) {}

std::shared_ptr<AddCalendarEventViewFactory> CalendarComponent::addCalendarEventViewFactory() const {
  return viewFactory_->addCalendarEventViewFactory();
}

std::shared_ptr<EditCalendarEventViewFactory> CalendarComponent::editCalendarEventViewFactory() const {
  return viewFactory_->editCalendarEventViewFactory();
}

std::shared_ptr<AddCalendarEventBuildable> CalendarComponent::addBuilder() {
  // shared_from_this needs the component to be owned by a shared_ptr, as it is when build creates
  // it with make_shared.
  return std::make_shared<AddCalendarEventBuilder>(shared_from_this());
}

std::shared_ptr<EditCalendarEventBuildable> CalendarComponent::editBuilder() {
  return std::make_shared<EditCalendarEventBuilder>(shared_from_this());
}

std::shared_ptr<CalendarRouting> CalendarBuilder::build(std::weak_ptr<CalendarListener> listener) {
  auto component = std::make_shared<CalendarComponent>(dependency());
  std::shared_ptr<CalendarView> view = component->viewFactory()->create();
  auto presenter = std::make_shared<CalendarPresenter>(view, dependency()->clock());
  auto interactor = std::make_shared<CalendarInteractor>(presenter, component->calendarService());
  interactor->setListener(std::move(listener));
  presenter->setListener(interactor);
  view->setDelegate(presenter);
  auto addBuilder = component->addBuilder();
  auto editBuilder = component->editBuilder();
  auto router = std::make_shared<CalendarRouter>(interactor, view, std::move(addBuilder), std::move(editBuilder));
  // The interactor keeps only a weak reference to the router, so the caller must hold the returned
  // router; otherwise router() yields null and the interactor's routes are skipped.
  interactor->setRouter(router);
  return router;
}

}  // namespace pelmora
