/*
 * Gives the event edit form a router with no children, exposing its view controller through the
 * routing interface.
 */
#pragma once

#include "features/planner/editcalendarevent/EditCalendarEventContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// A leaf: no routes of its own.
class EditCalendarEventRouter final
    : public ViewableRouter<EditCalendarEventInteractable, EditCalendarEventViewControllable>,
      public EditCalendarEventRouting {
 public:
  using ViewableRouter::ViewableRouter;

  std::shared_ptr<EditCalendarEventViewControllable> editCalendarEventViewControllable() const override {
    return viewController();
  }
};

}  // namespace pelmora
