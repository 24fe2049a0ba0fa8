#pragma once

#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/eventforms/EventFormSupport.h"
#include "features/planner/addcalendarevent/AddCalendarEventContracts.h"

namespace pelmora {

// The form of a new event. The calendar screen shows it as a page whose "Save" calls save() and
// whose "Cancel" calls cancel().
class AddCalendarEventViewHolder final : public AddCalendarEventView, public NSViewRenderable {
 public:
  AddCalendarEventViewHolder();

  std::shared_ptr<AddCalendarEventViewDelegate> delegate() const override { return delegate_->get(); }
  void setDelegate(std::weak_ptr<AddCalendarEventViewDelegate> delegate) override {
    delegate_->set(std::move(delegate));
  }
  void renderAddCalendarEvent(const AddCalendarEventViewModel& viewModel) override;

  QWidget* makeNSView() override { return form(); }
  QWidget* form();
  void save();
  void cancel();
  FormErrorLine& errorLine() { return error_; }

  EventFields* fields() const { return fields_.peek(); }

 private:
  DelegateBox<AddCalendarEventViewDelegate> delegate_;
  OwnedView<EventFields> fields_;
  OwnedView<QWidget> form_;
  FormErrorLine error_;
};

}  // namespace pelmora
