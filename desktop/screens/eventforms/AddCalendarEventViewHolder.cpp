/*
 * Builds and drives the new-event form. The constructor wires the shared event fields to the
 * delegate box and to the error line. Each render copies the view model's date, time, all-day
 * switch and error message into the form. Save and cancel then report to the delegate.
 */
#include "desktop/screens/eventforms/AddCalendarEventViewHolder.h"

#include "desktop/screens/shared/ScreenLayout.h"

namespace pelmora {

AddCalendarEventViewHolder::AddCalendarEventViewHolder()
    : delegate_(std::make_shared<WeakListener<AddCalendarEventViewDelegate>>()) {
  // The fields are wired at construction, so the very first picker change already reaches the
  // delegate.
  wireEventFields(*fields_.get([] { return new EventFields; }), delegate_);
  fields()->watchWith(error_);
}

void AddCalendarEventViewHolder::renderAddCalendarEvent(const AddCalendarEventViewModel& viewModel) {
  fields()->show(viewModel.year, viewModel.month, viewModel.day, viewModel.hour, viewModel.minute, viewModel.allDay);
  error_.render(viewModel.errorMessage);
}

QWidget* AddCalendarEventViewHolder::form() {
  return form_.get([this] { return modalForm({error_.label(), fields()}); });
}

void AddCalendarEventViewHolder::save() {
  // A date or time that cannot be read is corrected first: nothing else is saved in its place.
  if (error_.stopsOnUnread({fields()->datePicker(), fields()->timePicker()})) return;
  sendEventSave(*fields(), delegate_);
}

void AddCalendarEventViewHolder::cancel() { sendEventCancel(delegate_); }

}  // namespace pelmora
