#include "desktop/screens/eventforms/EditCalendarEventViewHolder.h"

#include "desktop/kit/TamselAlert.h"
#include "desktop/screens/shared/DestructiveQuestion.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "desktop/screens/shared/FullWidthRow.h"

namespace pelmora {

EditCalendarEventViewHolder::EditCalendarEventViewHolder()
    : delegate_(std::make_shared<WeakListener<EditCalendarEventViewDelegate>>()), loadFailure_(QStringLiteral("form")) {
  loadFailure_.setTryAgain([weak = std::weak_ptr(delegate_)] {
    if (auto live = weak.lock()) live->forward(&EditCalendarEventViewDelegate::didTapTryAgain);
  });
  wireEventFields(*fields_.get([] { return new EventFields; }), delegate_);
  fields()->watchWith(error_);
}

EditCalendarEventViewHolder::~EditCalendarEventViewHolder() { releaseLater(confirmation_.data()); }

void EditCalendarEventViewHolder::renderEditCalendarEvent(const EditCalendarEventViewModel& viewModel) {
  // The fields take the event only while it is loaded, once shown and with the keyboard in the
  // title. A screen reader that hears the title's text change once the field holds the keyboard
  // (it hears late) takes the field as its place without a word and passes over the focus, so the
  // field's name went unsaid when the text went in while the failure was still shown.
  renderLoadFailure(viewModel);
  if (!loadFailure_.failing()) {
    EventFields* inputs = fields();
    shownTitle_.apply(inputs->title()->input()->field(), viewModel.title);
    shownNotes_.apply(inputs->notes()->input()->field(), viewModel.notes);
    inputs->show(viewModel.year, viewModel.month, viewModel.day, viewModel.hour, viewModel.minute, viewModel.allDay);
  }
  error_.render(viewModel.errorMessage);
  if (viewModel.showDeleteConfirmation && deleteArmed_) {
    deleteArmed_ = false;
    confirmDelete();
  }
}

void EditCalendarEventViewHolder::renderLoadFailure(const EditCalendarEventViewModel& viewModel) {
  // Built first, so that what is shown again is shown inside the form, never as a window.
  form();
  loadFailure_.render(viewModel.loadFailure, viewModel.loadFailureTold, [this](bool failing) {
    fields()->setVisible(!failing);
    deleteButton()->setVisible(!failing);
    // "Try again", which held the keyboard, goes: the keyboard goes to the event's first field
    // first, so it never passes through the page on its way there.
    if (!failing && form_.peek()->isVisible()) {
      fields()->title()->input()->field()->setFocus(Qt::OtherFocusReason);
    }
    loadFailure_.view()->setVisible(failing);
  });
}

TamselButton* EditCalendarEventViewHolder::deleteButton() {
  return deleteButton_.get([this] {
    std::weak_ptr<EditCalendarEventViewHolder> weak = weak_from_this();
    return new TamselButton(QStringLiteral("Delete event"), TamselButtonVariant::destructive, TamselSize::large, true,
                            [weak] {
                              auto self = weak.lock();
                              auto target = self ? self->delegate() : nullptr;
                              if (!target || self->confirmation_ != nullptr) {
                                return;
                              }
                              self->deleteArmed_ = true;
                              target->didTapDelete();
                            });
  });
}

QWidget* EditCalendarEventViewHolder::form() {
  return form_.get([this] {
    return modalForm({loadFailure_.view(), error_.label(), fields(), fullWidthRow(deleteButton())});
  });
}

void EditCalendarEventViewHolder::save() {
  // Nothing was loaded, so nothing is sent: the page says so again.
  if (loadFailure_.failing()) {
    loadFailure_.sayAgain();
    return;
  }
  // A date or time that cannot be read is corrected first: nothing else is saved in its place.
  if (error_.stopsOnUnread({fields()->datePicker(), fields()->timePicker()})) return;
  sendEventSave(*fields(), delegate_);
}

void EditCalendarEventViewHolder::cancel() { sendEventCancel(delegate_); }

void EditCalendarEventViewHolder::confirmDelete() {
  QWidget* anchor = form_.peek() != nullptr ? form_.peek()->window() : nullptr;
  std::weak_ptr<EditCalendarEventViewHolder> weak = weak_from_this();
  confirmation_ =
      askDestructive(anchor,
                     {.style = TamselAlertStyle::warning,
                      .title = QStringLiteral("Delete this event?"),
                      .text = {},
                      .action = QStringLiteral("Delete"),
                      .objectName = QStringLiteral("confirm.deleteEvent"),
                      .windowTitle = {}},
                     [weak](bool confirmed) {
                       auto self = weak.lock();
                       if (!self) return;
                       self->delegate_->forward(confirmed ? &EditCalendarEventViewDelegate::didConfirmDelete
                                                          : &EditCalendarEventViewDelegate::didCancelDelete);
                     });
}

}  // namespace pelmora
