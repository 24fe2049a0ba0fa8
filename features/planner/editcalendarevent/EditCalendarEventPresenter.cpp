/*
 * Turns the interactor's calls into view models for the event edit view and passes the view's taps
 * on to the listener. Every change goes through render, which stores the whole model before the
 * view gets it, so each present method builds on what is shown now: a presentation of the fields
 * keeps the delete confirmation and the load failure, while the error, load-failure and
 * confirmation methods copy the model and change one part.
 */
#include "features/planner/editcalendarevent/EditCalendarEventPresenter.h"

#include "features/planner/util/EventLabels.h"

namespace pelmora {

// Stored first, so the next partial update copies exactly what the view was last given.
void EditCalendarEventPresenter::render(EditCalendarEventViewModel next) {
  viewModel_ = std::move(next);
  view()->renderEditCalendarEvent(viewModel_);
}

void EditCalendarEventPresenter::present(const std::string& title, const std::string& notes, std::int32_t year,
                                         std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
                                         bool allDay) {
  // A new presentation of the fields drops any shown refusal (the nullopt) but carries over the
  // confirmation flag, the load failure and its count; the two labels are derived from the same
  // date, time and all-day values.
  render(EditCalendarEventViewModel{title, notes, year, month, day, hour, minute, allDay,
                                    eventDateLabel(year, month, day), eventTimeLabel(allDay, hour, minute),
                                    viewModel_.showDeleteConfirmation, std::nullopt, viewModel_.loadFailure,
                                    viewModel_.loadFailureTold});
}

void EditCalendarEventPresenter::presentLoadFailure(const std::optional<std::string>& message) {
  // Clearing a failure when none is shown renders nothing. A non-empty message always renders, and
  // each one raises loadFailureTold by one, so two failures with the same words still give two
  // different models.
  if (!message && !viewModel_.loadFailure) return;
  EditCalendarEventViewModel next = viewModel_;
  next.loadFailure = message;
  if (message) ++next.loadFailureTold;
  render(std::move(next));
}

void EditCalendarEventPresenter::presentError(const std::optional<std::string>& message) {
  // An unchanged message, shown or empty, renders nothing.
  if (viewModel_.errorMessage == message) return;
  EditCalendarEventViewModel next = viewModel_;
  next.errorMessage = message;
  render(std::move(next));
}

// Renders even when the flag is already as asked.
void EditCalendarEventPresenter::presentDeleteConfirmation(bool visible) {
  EditCalendarEventViewModel next = viewModel_;
  next.showDeleteConfirmation = visible;
  render(std::move(next));
}

// Each view callback below passes its arguments unchanged to the matching listener method;
// didTapDelete only asks for the confirmation, and didConfirmDelete is the one that deletes.
void EditCalendarEventPresenter::setDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  forward(&EditCalendarEventPresentableListener::setDate, year, month, day);
}

void EditCalendarEventPresenter::setTime(std::int32_t hour, std::int32_t minute) {
  forward(&EditCalendarEventPresentableListener::setTime, hour, minute);
}

void EditCalendarEventPresenter::setAllDay(bool allDay) {
  forward(&EditCalendarEventPresentableListener::setAllDay, allDay);
}

void EditCalendarEventPresenter::didTapSave(const std::string& title, const std::string& notes) {
  forward(&EditCalendarEventPresentableListener::save, title, notes);
}

void EditCalendarEventPresenter::didTapDelete() {
  forward(&EditCalendarEventPresentableListener::openDeleteConfirmation);
}

void EditCalendarEventPresenter::didConfirmDelete() { forward(&EditCalendarEventPresentableListener::deleteEvent); }

void EditCalendarEventPresenter::didCancelDelete() {
  forward(&EditCalendarEventPresentableListener::cancelDeleteConfirmation);
}

void EditCalendarEventPresenter::didTapCancel() { forward(&EditCalendarEventPresentableListener::cancel); }

void EditCalendarEventPresenter::didTapTryAgain() { forward(&EditCalendarEventPresentableListener::retryLoad); }

}  // namespace pelmora
