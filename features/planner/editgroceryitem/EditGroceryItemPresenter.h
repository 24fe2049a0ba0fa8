#pragma once

#include "features/planner/editgroceryitem/EditGroceryItemContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Keeps no view model: every presentation builds a fresh one.
class EditGroceryItemPresenter final : public Presenter<EditGroceryItemViewable, EditGroceryItemPresentableListener>,
                                       public EditGroceryItemPresentable,
                                       public EditGroceryItemViewDelegate {
 public:
  using Presenter::Presenter;

  void present(const std::string& name, const std::string& quantity) override;

  void didTapSave(const std::string& name, const std::string& quantity) override;
  void didTapDelete() override;
  void didTapCancel() override;
};

}  // namespace pelmora
