#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/eventforms/EventFields.h"

#include <memory>

namespace pelmora {

// The delegate of an event form, in a box of its own: the fields' callbacks, set while the holder
// is being made, hold the box weakly and so do nothing once the holder is gone.
template <class Delegate>
using DelegateBox = std::shared_ptr<WeakListener<Delegate>>;

// Sends each picker and switch change of `fields` to the delegate in `box`.
template <class Delegate>
void wireEventFields(EventFields& fields, const DelegateBox<Delegate>& box) {
  std::weak_ptr<WeakListener<Delegate>> weak = box;
  auto with = [weak](auto send) {
    if (auto live = weak.lock()) live->forward(send);
  };
  fields.onDate = [with](std::int32_t year, std::int32_t month, std::int32_t day) {
    with([&](Delegate& d) { d.setDate(year, month, day); });
  };
  fields.onTime = [with](std::int32_t hour, std::int32_t minute) {
    with([&](Delegate& d) { d.setTime(hour, minute); });
  };
  fields.onAllDay = [with](bool allDay) { with([&](Delegate& d) { d.setAllDay(allDay); }); };
}

// The save both event forms share: every picker value first, so the core holds what is on screen,
// then the title and notes as typed.
template <class Delegate>
void sendEventSave(EventFields& fields, const DelegateBox<Delegate>& box) {
  fields.pushCurrent();
  box->forward(&Delegate::didTapSave, fields.titleText(), fields.notesText());
}

template <class Delegate>
void sendEventCancel(const DelegateBox<Delegate>& box) {
  box->forward(&Delegate::didTapCancel);
}

}  // namespace pelmora
