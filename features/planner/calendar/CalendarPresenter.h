#pragma once

#include "features/planner/calendar/CalendarContracts.h"
#include "features/planner/util/TabListStates.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Shows the events and their loading states (see TabListStates) and forwards the view's events.
class CalendarPresenter final
    : public Presenter<CalendarViewable, CalendarPresentableListener>,
      public TabListStates<CalendarPresentable, CalendarEvent, CalendarViewModel, &CalendarViewModel::events>,
      public CalendarViewDelegate {
 public:
  using Presenter::Presenter;

  void didAppear() override {}
  void willDisappear() override {}
  void didTapAddEvent() override;
  void didTapEvent(const std::string& id) override;
  void didDeleteEvent(const std::string& id) override;
  void didPullToRefresh() override;
  void didTapRetry() override;

 private:
  void render(const CalendarViewModel& viewModel) override { view()->renderCalendar(viewModel); }
};

}  // namespace pelmora
