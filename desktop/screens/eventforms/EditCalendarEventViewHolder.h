#pragma once

#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/LoadFailureView.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/eventforms/EventFormSupport.h"
#include "desktop/screens/shared/RenderedText.h"
#include "features/planner/editcalendarevent/EditCalendarEventContracts.h"

#include <QPointer>

namespace pelmora {

// The form of an existing event, with "Delete event" under its fields. The calendar screen shows
// it as a page whose "Save" calls save() and whose "Cancel" calls cancel().
//
// The delete confirmation opens once per click on "Delete event": the click arms it, and the
// render that asks for it disarms it before opening, so later renders that still carry the
// request open nothing more. It is the kit's window-modal alert, opened without a nested event
// loop: its answer reaches the delegate after the render has returned. "Delete" is its default
// (Return); Escape answers "Cancel".
//
// While the event could not be loaded the form shows no fields: it says so, with "Try again"
// holding the keyboard (Return presses it, Escape closes the page as ever). Save then says it again.
class EditCalendarEventViewHolder final : public EditCalendarEventView,
                                          public NSViewRenderable,
                                          public std::enable_shared_from_this<EditCalendarEventViewHolder> {
 public:
  EditCalendarEventViewHolder();
  ~EditCalendarEventViewHolder() override;

  std::shared_ptr<EditCalendarEventViewDelegate> delegate() const override { return delegate_->get(); }
  void setDelegate(std::weak_ptr<EditCalendarEventViewDelegate> delegate) override {
    delegate_->set(std::move(delegate));
  }
  // Title and notes are filled only when the event's texts changed since the last render.
  void renderEditCalendarEvent(const EditCalendarEventViewModel& viewModel) override;

  QWidget* makeNSView() override { return form(); }
  QWidget* form();
  void save();
  void cancel();
  FormErrorLine& errorLine() { return error_; }

  EventFields* fields() const { return fields_.peek(); }
  TamselButton* deleteButton();
  LoadFailureView& loadFailure() { return loadFailure_; }
  // The confirmation now open, if any.
  TamselAlert* confirmation() const { return confirmation_.data(); }

 private:
  void confirmDelete();
  void renderLoadFailure(const EditCalendarEventViewModel& viewModel);

  DelegateBox<EditCalendarEventViewDelegate> delegate_;
  OwnedView<EventFields> fields_;
  OwnedView<TamselButton> deleteButton_;
  LoadFailureView loadFailure_;
  OwnedView<QWidget> form_;
  FormErrorLine error_;
  RenderedText shownTitle_;
  RenderedText shownNotes_;
  bool deleteArmed_ = false;
  QPointer<TamselAlert> confirmation_;
};

}  // namespace pelmora
