#pragma once

#include "features/planner/calendar/CalendarContracts.h"
#include "features/planner/util/TabListStates.h"
#include "ribs/Interactor.h"

#include <memory>

namespace pelmora {

// Shows the events and their loading states (see TabListStates) and forwards the view's events.
class CalendarPresenter final
    : public Presenter<CalendarViewable, CalendarPresentableListener>,
      public TabListStates<CalendarPresentable, CalendarEvent, CalendarViewModel, &CalendarViewModel::events>,
      public CalendarViewDelegate {
 public:
  // `clock` says which year is the current one: a row of a day in another year shows its year.
  CalendarPresenter(std::shared_ptr<CalendarViewable> view, std::shared_ptr<const Clock> clock)
      : Presenter(std::move(view)), clock_(std::move(clock)) {}

  void didAppear() override {}
  void willDisappear() override {}
  void didTapAddEvent() override;
  void didTapEvent(const std::string& id) override;
  void didDeleteEvent(const std::string& id) override;
  void didPullToRefresh() override;
  void didTapRetry() override;

 private:
  void render(const CalendarViewModel& viewModel) override { view()->renderCalendar(viewModel); }
  CalendarEventRow rowOf(const CalendarEvent& event) const override;

  std::shared_ptr<const Clock> clock_;
};

}  // namespace pelmora
