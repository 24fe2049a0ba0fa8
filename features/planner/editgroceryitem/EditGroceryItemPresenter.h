/*
 * Declares the grocery item edit presenter, both the interactor's presentable and the view's
 * delegate.
 */
#pragma once

#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps the view model last shown, so a refusal is added to it.
class EditGroceryItemPresenter final : public Presenter<EditGroceryItemViewable, EditGroceryItemPresentableListener>,
                                       public EditGroceryItemPresentable,
                                       public EditGroceryItemViewDelegate {
 public:
  using Presenter::Presenter;

  void present(const std::string& name, const std::string& quantity) override;
  void presentError(const std::optional<std::string>& message) override;

  void didTapSave(const std::string& name, const std::string& quantity) override;
  void didTapDelete() override;
  void didTapCancel() override;

 private:
  void render(EditGroceryItemViewModel next);

  // Default-constructed until the first present; presentError copies it.
  EditGroceryItemViewModel viewModel_;
};

}  // namespace pelmora
