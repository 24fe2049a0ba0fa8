/*
 * Declares the event edit presenter, which is both what the interactor presents to and the
 * delegate the view calls.
 */
#pragma once

#include "features/planner/editcalendarevent/EditCalendarEventContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps the current view model: the delete confirmation outlives every presentation of the fields.
class EditCalendarEventPresenter final
    : public Presenter<EditCalendarEventViewable, EditCalendarEventPresentableListener>,
      public EditCalendarEventPresentable,
      public EditCalendarEventViewDelegate {
 public:
  using Presenter::Presenter;

  void present(const std::string& title, const std::string& notes, std::int32_t year, std::int32_t month,
               std::int32_t day, std::int32_t hour, std::int32_t minute, bool allDay) override;
  void presentDeleteConfirmation(bool visible) override;
  void presentError(const std::optional<std::string>& message) override;
  void presentLoadFailure(const std::optional<std::string>& message) override;

  void setDate(std::int32_t year, std::int32_t month, std::int32_t day) override;
  void setTime(std::int32_t hour, std::int32_t minute) override;
  void setAllDay(bool allDay) override;
  void didTapSave(const std::string& title, const std::string& notes) override;
  void didTapDelete() override;
  void didConfirmDelete() override;
  void didCancelDelete() override;
  void didTapCancel() override;
  void didTapTryAgain() override;

 private:
  // The only path to the view; it replaces viewModel_ before the view sees it.
  void render(EditCalendarEventViewModel next);

  // Default-constructed, so until the first present it holds no fields, no error and no
  // confirmation.
  EditCalendarEventViewModel viewModel_;
};

}  // namespace pelmora
