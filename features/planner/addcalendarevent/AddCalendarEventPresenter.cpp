/*
 * Turns the interactor's schedule into a labelled view model and draws it, adds a refusal to the
 * last view model or clears it, and passes each view event on to the interactor.
 */
#include "features/planner/addcalendarevent/AddCalendarEventPresenter.h"

#include "features/planner/util/EventLabels.h"

namespace pelmora {

void AddCalendarEventPresenter::present(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                                        std::int32_t minute, bool allDay) {
  // A fresh model carries no errorMessage, so each presentation of the schedule clears a shown
  // refusal.
  render(AddCalendarEventViewModel{year, month, day, hour, minute, allDay, eventDateLabel(year, month, day),
                                   eventTimeLabel(allDay, hour, minute), std::nullopt});
}

void AddCalendarEventPresenter::presentError(const std::optional<std::string>& message) {
  // An equal message, including two nullopts, skips the redraw, so clearing when nothing is shown
  // draws nothing.
  if (viewModel_.errorMessage == message) return;
  AddCalendarEventViewModel next = viewModel_;
  next.errorMessage = message;
  render(std::move(next));
}

// viewModel_ is updated before drawing, so a later presentError builds on what is on screen.
void AddCalendarEventPresenter::render(AddCalendarEventViewModel next) {
  viewModel_ = std::move(next);
  view()->renderAddCalendarEvent(viewModel_);
}

void AddCalendarEventPresenter::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  forward(&AddCalendarEventPresentableListener::setDate, year, month, day);
}

void AddCalendarEventPresenter::setTime(std::int32_t hour, std::int32_t minute) {
  forward(&AddCalendarEventPresentableListener::setTime, hour, minute);
}

void AddCalendarEventPresenter::setAllDay(bool allDay) {
  forward(&AddCalendarEventPresentableListener::setAllDay, allDay);
}

void AddCalendarEventPresenter::didTapSave(const std::string& title, const std::string& notes) {
  forward(&AddCalendarEventPresentableListener::save, title, notes);
}

void AddCalendarEventPresenter::didTapCancel() { forward(&AddCalendarEventPresentableListener::cancel); }

}  // namespace pelmora
