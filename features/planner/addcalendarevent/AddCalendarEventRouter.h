/*
 * Declares the add-event router, whose one duty is to hand out the base router's view controller
 * as the add-event view controllable.
 */
#pragma once

#include "features/planner/addcalendarevent/AddCalendarEventContracts.h"
#include "ribs/Router.h"

namespace pelmora {

// A leaf: no routes of its own.
class AddCalendarEventRouter final
    : public ViewableRouter<AddCalendarEventInteractable, AddCalendarEventViewControllable>,
      public AddCalendarEventRouting {
 public:
  using ViewableRouter::ViewableRouter;

  std::shared_ptr<AddCalendarEventViewControllable> addCalendarEventViewControllable() const override {
    return viewController();
  }
};

}  // namespace pelmora
