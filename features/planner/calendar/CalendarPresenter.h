#pragma once

#include "features/planner/calendar/CalendarContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps the current view model and renders every changed copy, also one equal to the last.
class CalendarPresenter final : public Presenter<CalendarViewable, CalendarPresentableListener>,
                                public CalendarPresentable,
                                public CalendarViewDelegate {
 public:
  using Presenter::Presenter;

  void presentLoading() override;
  void hideLoading() override;
  void present(const std::vector<CalendarEvent>& events) override;
  void presentRefreshing(bool visible) override;
  void presentError(const std::string& message) override;

  void didAppear() override {}
  void willDisappear() override {}
  void didTapAddEvent() override;
  void didTapEvent(const std::string& id) override;
  void didDeleteEvent(const std::string& id) override;
  void didPullToRefresh() override;
  void didTapRetry() override;

 private:
  void render(CalendarViewModel next);

  CalendarViewModel viewModel_;
};

}  // namespace pelmora
