#pragma once

#include "features/planner/addcalendarevent/AddCalendarEventContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Builds each presentation from the interactor's whole state, which takes a shown refusal away;
// keeps the view model last shown, so a refusal is added to it.
class AddCalendarEventPresenter final : public Presenter<AddCalendarEventViewable, AddCalendarEventPresentableListener>,
                                        public AddCalendarEventPresentable,
                                        public AddCalendarEventViewDelegate {
 public:
  using Presenter::Presenter;

  void present(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
               bool allDay) override;
  void presentError(const std::optional<std::string>& message) override;

  void setDate(std::int32_t year, std::int32_t month, std::int32_t day) override;
  void setTime(std::int32_t hour, std::int32_t minute) override;
  void setAllDay(bool allDay) override;
  void didTapSave(const std::string& title, const std::string& notes) override;
  void didTapCancel() override;

 private:
  void render(AddCalendarEventViewModel next);

  AddCalendarEventViewModel viewModel_;
};

}  // namespace pelmora
